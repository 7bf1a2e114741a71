/*
 * Draws a view's cached picture with its overlay and passes turns and mirrors on to the data
 * model. Subclasses supply the pictures; paintEvent opens a graphics context and hands it to
 * drawRect, which draws either the empty state or the picture in layers. A turn or mirror changes
 * the model first, then calls recalcFromScratch before asking for a repaint, so that derived
 * pictures follow the new state.
 */
#include "document/toolview/TPictureToolView.h"

#include "document/toolview/ToolViewDrawing.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/DebugSupport.h"

#include <QMouseEvent>

// The attribute tells Qt that painting covers the whole widget, so Qt does not clear it first.
// drawRect keeps to this by filling the full bounds on both of its paths.
TPictureToolView::TPictureToolView(QWidget* parent) : TAbstractView(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TPictureToolView::setUpShop(TMyDocument* document) { myMaster = document; }

void TPictureToolView::releasePictures()
{
    for (CGImageRef* picture : cachedPictures())
        DEBUGSUPPORT_RELEASEIFEXISTS(*picture);
}

void TPictureToolView::didSwitchOut() { releasePictures(); }

void TPictureToolView::changePicture(const std::function<void(TDataModel&)>& operation)
{
    if (!hasPicture())
        return;
    operation(*theData);
    recalcFromScratch();
    update();
}

void TPictureToolView::turnLeft()
{
    changePicture([](TDataModel& model) { model.turnLeft(); });
}

void TPictureToolView::turnRight()
{
    changePicture([](TDataModel& model) { model.turnRight(); });
}

void TPictureToolView::mirrorH(bool h, bool V)
{
    changePicture([h, V](TDataModel& model) { model.mirrorH(h, V); });
}

CGRect TPictureToolView::getTargetBounds() const
{
    const CGImageRef picture = fittedPicture();
    return targetBoundsFor(CGSizeMake(double(CGImageGetWidth(picture)), double(CGImageGetHeight(picture))),
                           getWorkBounds());
}

void TPictureToolView::mouseDown(CGPoint) {}

void TPictureToolView::drawRect(CGContext* context)
{
    const CGRect bounds = CGRectMake(0, 0, width(), height());
    const CGImageRef picture = shownPicture();
    if (!picture) {
        drawEmptyState(context, bounds, theData ? theData->qorLogo : CGImageRef(), emptyHint());
        return;
    }
    drawToolViewBackground(context, bounds);
    const CGRect target = getTargetBounds();
    CGCOCOAGLUE_CGDRAWROTATEDIMAGEINCGRECTWITHALPHA(context, picture, target, 0, 1, false);
    // overlayAbovePassePartout picks one of the two drawOverlay calls, so the overlay is drawn
    // once, either before or after the outline.
    if (!overlayAbovePassePartout())
        drawOverlay(context, target);
    if (theData)
        drawPassePartoutOutline(context, *theData, target);
    if (overlayAbovePassePartout())
        drawOverlay(context, target);
}

void TPictureToolView::paintEvent(QPaintEvent*)
{
    NSGraphicsContext graphics(this);
    if (CGContext* context = graphics.graphicsPort())
        drawRect(context);
}

void TPictureToolView::mousePressEvent(QMouseEvent* event)
{
    mouseDown(toViewPoint(event->position()));
    // Accepting the press keeps it from going on to the parent widget, even where mouseDown does
    // nothing.
    event->accept();
}
