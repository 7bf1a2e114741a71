/*
 * Shows the finished picture with the logo and the notice live on top, and lets the user drag
 * either of them. The rendered background is cached, so a move only stores a new rect in the model
 * and repaints. A drag runs from mouseDown through mouseDragged to mouseUp and shares one optional
 * drag record; when that is empty, moves and releases do nothing. The release hands the old and
 * new rects to recordMove, which makes the undo step.
 */
#include "tools/overlays/TCopyrightView.h"

#include "document/model/CopyrightLayout.h"
#include "platform/appkit/UndoStep.h"
#include "toolkit/CGCocoaGlue.h"

#include <QMouseEvent>

TCopyrightView::TCopyrightView(QWidget* parent) : TOverlayView(parent) {}

void TCopyrightView::didSwitchOut()
{
    // An open drag is dropped before the view leaves, so a late move or release finds nothing to
    // act on.
    drag_.reset();
    TOverlayView::didSwitchOut();
}

CGRect TCopyrightView::calcLogoDestRect() const
{
    return theData ? logoRectInFrame(*theData, getTargetBounds()) : CGRectZero;
}

double TCopyrightView::fittedNoticeSize(CGFloat width) const
{
    // QString compares a null and an empty string as equal, hence the separate isNull test. The
    // initial width of -1 forces the search on the first call. The caller must have checked
    // theData.
    if (fitted_.width != width || fitted_.text != theData->theCopyrightNotice
        || fitted_.text.isNull() != theData->theCopyrightNotice.isNull())
        fitted_ = {theData->theCopyrightNotice, width, noticeFittingSize(theData->theCopyrightNotice, width)};
    return fitted_.size;
}

CGRect TCopyrightView::calcMessageDestRect() const
{
    if (!theData)
        return CGRectZero;
    const CGRect t = getTargetBounds();
    return noticeRectInFrame(*theData, t, fittedNoticeSize(noticeWidthInFrame(*theData, t)));
}

void TCopyrightView::recalcFromScratch()
{
    releasePictures();
    // The repaint is only scheduled here and runs after this method returns, so one call covers
    // the early returns too.
    update();
    if (!hasPicture())
        return;
    theCGCropped = theData->createCropWithSize();
    if (!theCGCropped)
        return;
    const CGRect t = getTargetBounds();
    CGContextRef context = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, t.size.width, t.size.height), true);
    if (!context) {
        // The crop goes as well, so that the two pictures are either both present or both absent.
        theCGCropped.reset();
        return;
    }
    CGContextSaveGState(context.get());
    CGContextSetInterpolationQuality(context.get(), kCGInterpolationHigh);
    CGContextDrawImage(context.get(), CGRectMake(0, 0, t.size.width, t.size.height), theCGCropped);
    theData->applyAllFxToContext(context.get());
    theData->applyFrameToContext(context.get());
    if (theData->useText)
        theData->applyAllTextToContext(context.get());
    CGContextRestoreGState(context.get());
    // The finished rendering replaces the plain crop, and both members then hold the same picture.
    theCGCropped = CGBitmapContextCreateImage(context.get());
    theCGRendered = theCGCropped;
}

void TCopyrightView::drawRect(CGContext* context)
{
    CGContextSaveGState(context);
    TOverlayView::drawRect(context);
    CGContextRestoreGState(context);
}

void TCopyrightView::drawOverlay(CGContext* context, CGRect)
{
    if (!theData)
        return;
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
    const CGImageRef& logo = theData->theLogo;
    // An empty logo gets neither a picture nor an outline.
    if (CGImageGetWidth(logo) > 0 && CGImageGetHeight(logo) > 0) {
        const CGRect l = calcLogoDestRect();
        CGContextSaveGState(context);
        CGContextSetBlendMode(context, kCGBlendModeNormal);
        CGContextSetAlpha(context, theData->logoAlpha);
        CGContextDrawImage(context, l, logo);
        // Restoring before the outline is stroked keeps the logo's alpha off it, so the place of a
        // logo at opacity 0 can still be seen.
        CGContextRestoreGState(context);
        CGContextStrokeRect(context, l);
    }
    const CGRect n = calcMessageDestRect();
    // The text matrix is not part of the saved graphics state, so it has to be set explicitly
    // before text is drawn.
    CGContextSetTextMatrix(context, CGAffineTransformIdentity);
    drawNotice(context, *theData, n);
    CGContextStrokeRect(context, n);
}

void TCopyrightView::mouseDown(CGPoint where)
{
    drag_.reset();
    if (!theData)
        return;
    const CGRect l = calcLogoDestRect(), n = calcMessageDestRect(), t = getTargetBounds();
    if (CGRectContainsPoint(l, where))
        drag_ = Drag{true, where, l, t, l};
    else if (CGRectContainsPoint(n, where))
        drag_ = Drag{false, where, n, t, n};
}

void TCopyrightView::mouseDragged(CGPoint where)
{
    if (!drag_ || !theData)
        return;
    // The offset is measured from the press and applied to the rect as it was then, so rounding
    // and clamping do not add up over many moves. With the rect at x 10, a press at 15 and the
    // pointer at 40, the rect goes to 35 if the picture has room.
    const CGPoint d = dragOffsetWithinFrame(drag_->rect, drag_->frame,
                                            CGPointMake(where.x - drag_->start.x, where.y - drag_->start.y));
    if (d.x != 0 || d.y != 0)
        drag_->hasMoved = true;
    drag_->moved = CGRectOffset(drag_->rect, d.x, d.y);
    setPosition(drag_->logo, drag_->moved, drag_->frame);
}

void TCopyrightView::mouseUp()
{
    if (!drag_)
        return;
    const Drag done = *drag_;
    drag_.reset();
    if (!done.hasMoved || !theData)
        return;
    if (done.logo)
        pepareUndoForLogoRect(done.moved, done.frame, done.rect, done.frame);
    else
        PepareUndoForNoticeRect(done.moved, done.frame, done.rect, done.frame);
}

void TCopyrightView::setPosition(bool logo, CGRect r, CGRect frame)
{
    if (!theData)
        return;
    if (logo)
        theData->setLogoRect(r, frame);
    else
        theData->setNoticeRect(r, frame);
    update();
}

void TCopyrightView::recordMove(bool logo, CGRect r, CGRect frame, CGRect oldRect, CGRect oldFrame)
{
    // Undo registers the move back, which the stack ignores while it replays.
    const auto moveTo = [logo](CGRect to, CGRect in, CGRect from, CGRect was) {
        // Captured by value, because the closure runs long after the drag has ended. Each rect
        // travels with the frame it was measured in, as the view may have another size by then.
        return [=](TCopyrightView& view) { view.recordMove(logo, to, in, from, was); };
    };
    UndoStep::push<TCopyrightView>(undoManager(), this,
                                   logo ? QStringLiteral("Set Logo Position") : QStringLiteral("Set Notice Position"),
                                   moveTo(oldRect, oldFrame, r, frame), moveTo(r, frame, oldRect, oldFrame));
    setPosition(logo, r, frame);
}

void TCopyrightView::pepareUndoForLogoRect(CGRect r, CGRect WithFrame, CGRect oldRect, CGRect oldFrame)
{
    recordMove(true, r, WithFrame, oldRect, oldFrame);
}

void TCopyrightView::PepareUndoForNoticeRect(CGRect r, CGRect WithFrame, CGRect oldRect, CGRect oldFrame)
{
    recordMove(false, r, WithFrame, oldRect, oldFrame);
}

void TCopyrightView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons stop here and so cannot replace a drag in progress.
    if (event->button() == Qt::LeftButton)
        TOverlayView::mousePressEvent(event);
}

void TCopyrightView::mouseMoveEvent(QMouseEvent* event)
{
    // A move event reports the held buttons in buttons(); its button() is always NoButton.
    if (event->buttons() & Qt::LeftButton)
        mouseDragged(toViewPoint(event->position()));
}

void TCopyrightView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseUp();
}
