/*
 * Supplies the behaviour that tool views inherit: placing a picture, opacity with its switch
 * hooks, gesture dispatch and the drawing for a view without a picture. A fade runs through fade_,
 * whose end calls animationDidStop, and that looks at alpha_ to decide which hook to send.
 * Gestures enter through event and go on to three virtual handlers, of which only the swipe does
 * anything here.
 */
#include "document/toolview/TAbstractView.h"

#include "platform/appkit/NSEvent.h"
#include "platform/appkit/NSView.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/CGglue_text.h"
#include "toolkit/CocoaGlue.h"

#include <QUndoStack>

#include <cmath>

namespace {

void complainAbstract()
{
    COCOAGLUE_CONOTIFYWITHHEADLINE(
        QStringLiteral("Abstact Message Called"),
        QStringLiteral(
            "This object has called the cirtual recalcFromScratch method instead the real one. I am virtually sorry."));
}

} // namespace

TAbstractView::TAbstractView(QWidget* parent) : QWidget(parent), fade_(this, [this] { animationDidStop(true); })
{
    // Strong focus lets the view take the keyboard both by a click and by the Tab key.
    setFocusPolicy(Qt::StrongFocus);
}

TAbstractView::~TAbstractView() = default;

void TAbstractView::willSwitchIn() {}
void TAbstractView::willSwitchOut() {}
void TAbstractView::didSwitchIn() {}
void TAbstractView::didSwitchOut() {}
void TAbstractView::setUpShop(TMyDocument*) { complainAbstract(); }
void TAbstractView::recalcFromScratch() { complainAbstract(); }
void TAbstractView::mirrorH(bool, bool) {}
void TAbstractView::nudgeH(SInt16, SInt16) {}

CGRect TAbstractView::workBoundsFor(QSize viewSize)
{
    // A view of 800 by 600 gives a work rect of 798 by 598 with its origin at (1, 1).
    return CGRectInset(CGRectMake(0, 0, viewSize.width(), viewSize.height()), 1, 1);
}

CGRect TAbstractView::getWorkBounds() const { return workBoundsFor(size()); }

CGRect TAbstractView::targetBoundsFor(CGSize picture, CGRect work)
{
    // Without a positive width and height there are no proportions to preserve.
    if (picture.width <= 0 || picture.height <= 0)
        return CGRectZero;
    const CGRect fitted = CGCOCOAGLUE_CGFITRECTINTOFRAMEPRESERVINGPROPORTIONS(
        CGRectMake(0, 0, picture.width, picture.height), work, false);
    // In the work rect of an 800 by 600 view, a 400 by 200 picture keeps its size and lands at
    // (200, 200): 1 + (798 - 400) / 2 across and 1 + (598 - 200) / 2 up.
    return CGCOCOAGLUE_CGCENTERRECTINRECT(fitted, work);
}

CGRect TAbstractView::getTargetBounds() const
{
    if (!theData)
        return CGRectZero;
    return targetBoundsFor(theData->imageBounds().size, getWorkBounds());
}

void TAbstractView::setAlphaValue(double alpha)
{
    // alpha_ is where the next fade starts and what animationDidStop tests, so it has to change
    // together with the opacity given to the view.
    alpha_ = alpha;
    NSViewSetAlphaValue(this, alpha);
}

void TAbstractView::animateAlphaValue(double alpha) { fade_.fade(alpha_, alpha); }

void TAbstractView::animationDidStop(bool finished)
{
    if (!finished)
        return;
    // The comparisons are exact: a fade that ends at 0.5 sends neither hook and leaves the
    // selector as it was.
    if (alpha_ == 0)
        didSwitchOut();
    else if (alpha_ == 1)
        didSwitchIn();
    // A QPointer reads as null once its widget is destroyed, so the selector may go before the
    // view does.
    if (theViewSelector && !theViewSelector->isEnabled() && alpha_ == 1)
        theViewSelector->setEnabled(true);
}

void TAbstractView::magnifyWithEvent(double) {}
void TAbstractView::rotateWithEvent(double) {}

void TAbstractView::swipeWithEvent(double deltaX)
{
    if (deltaX > 0)
        NSNotificationCenter::defaultCenter().post(QStringLiteral("selectPreviousView"), this);
    else if (deltaX < 0)
        NSNotificationCenter::defaultCenter().post(QStringLiteral("selectNextView"), this);
}

CGPoint TAbstractView::toViewPoint(QPointF widgetPoint) const
{
    // In a view 600 high, a Qt y of 100 from the top becomes 500 from the bottom.
    return CGPointMake(widgetPoint.x(), height() - widgetPoint.y());
}

bool TAbstractView::event(QEvent* event)
{
    // QWidget sees the event only when dispatchGesture returns false.
    return dispatchGesture(
               event, [this](double m) { magnifyWithEvent(m); }, [this](double r) { rotateWithEvent(r); },
               [this](double dx) { swipeWithEvent(dx); })
           || QWidget::event(event);
}

void TAbstractView::drawEmptyState(CGContext* context, CGRect area, const CGImageRef& logo, const QString& hint)
{
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, kToolViewGrey.red, kToolViewGrey.green, kToolViewGrey.blue, kToolViewGrey.alpha);
    CGContextFillRect(context, area);
    if (logo) {
        // d is half the square's side. An area of 300 by 400 at the origin has a diagonal of 500,
        // so d is 100 and the square is 200 wide, starting at (50, 100).
        const CGFloat d = 0.2 * std::hypot(area.size.width, area.size.height);
        const CGRect square = CGRectMake(area.size.width / 2 - d, area.size.height / 2 - d, 2 * d, 2 * d);
        CGCOCOAGLUE_CGDRAWROTATEDIMAGEINCGRECTWITHALPHA(context, logo, square, 0, 0.05, false);
        CGContextSetRGBStrokeColor(context, 1, 1, 1, 0.1);
        CGContextStrokeRect(context, square);
    }
    // The text matrix can carry over from earlier text drawing in this context, so it is reset
    // before the hint.
    CGContextSetTextMatrix(context, CGAffineTransformIdentity);
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    // The hint keeps 10 points free on either side, hence 20 off the width.
    CGGLUE_DRAWTEXTFITTINGWIDTHINCONTEXT(context, SInt16(area.size.width - 20), SInt16(area.origin.x + 10),
                                         SInt16(area.origin.y + area.size.height / 2), Str255::fromQString(hint),
                                         "Helvetica", white, 0.5);
    CGContextRestoreGState(context);
}
