/*
 * Draws an effect panel's white edges and warning sign and answers clicks on the sign. Qt's paint
 * and mouse events are turned into drawRect and mouseDown, which work with y running up from the
 * bottom edge. Drawing and clicking both ask masterIsSizeDependent and sizeDependenceSignRect, so
 * the sign reacts where it is shown.
 */
#include "effects/stack/TFxBackground.h"

#include "effects/stack/FxImages.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "platform/appkit/NSView.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/CocoaGlue.h"

#include <QMouseEvent>

TFxBackground::TFxBackground(QWidget* parent) : QWidget(parent), fade_(this, [this] { animationDidStop(true); }) {}

TFxBackground::~TFxBackground() = default;

void TFxBackground::setAlphaValue(double alpha)
{
    alpha_ = alpha;
    NSViewSetAlphaValue(this, alpha);
}

// The fade starts from the last stored opacity. It leaves animationIsRunning alone, so a caller
// that wants the flag true has to set it.
void TFxBackground::animateAlphaValue(double alpha) { fade_.fade(alpha_, alpha); }

void TFxBackground::animationDidStop(bool finished)
{
    if (finished)
        animationIsRunning = false;
}

// A destroyed master reads as null through the QPointer and gives false; so does a master without
// the property, whose invalid QVariant converts to false.
bool TFxBackground::masterIsSizeDependent() const { return myMaster && myMaster->property("isSizeDependent").toBool(); }

// In a panel 200 wide the sign covers x 90 to 110 and y 6 to 26.
CGRect TFxBackground::sizeDependenceSignRect() const { return CGRectMake(width() / 2.0 - 10, 6, 20, 20); }

void TFxBackground::drawSizeDependenceSign(CGContext* context) const
{
    if (masterIsSizeDependent())
        CGCOCOAGLUE_CGDRAWROTATEDIMAGEINCGRECTWITHALPHA(context, fxImages().warningSign, sizeDependenceSignRect(), 0, 1,
                                                        false);
}

void TFxBackground::drawRect(CGContext* context)
{
    const CGRect b = CGRectMake(0, 0, width(), height());
    CGContextSaveGState(context);
    CGContextSetRGBStrokeColor(context, 1, 1, 1, 1);
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, b.origin.x, b.origin.y, b.origin.x + b.size.width, b.origin.y);
    CGCOCOAGLUE_CGADDLINETOCONTEXT(context, b.origin.x, b.origin.y + b.size.height, b.origin.x + b.size.width,
                                   b.origin.y + b.size.height);
    CGContextStrokePath(context);
    drawSizeDependenceSign(context);
    CGContextRestoreGState(context);
}

void TFxBackground::mouseDown(CGPoint point)
{
    if (!masterIsSizeDependent() || !CGRectContainsPoint(sizeDependenceSignRect(), point))
        return;
    COCOAGLUE_CONOTIFYSHEET(QStringLiteral("Effect is size-dependent"),
                            QStringLiteral("This effect could produce different results for the same image at "
                                           "different sizes. Be sure to use the \"Preview\" tool if Luma puts a "
                                           "warning sign on your crop."),
                            window());
}

void TFxBackground::paintEvent(QPaintEvent*)
{
    NSGraphicsContext graphics(this);
    if (CGContext* context = graphics.graphicsPort())
        drawRect(context);
}

void TFxBackground::mousePressEvent(QMouseEvent* event)
{
    // Qt counts y down from the top: in a panel 100 high, a press at y 80 becomes 20, which is
    // within the sign's height.
    mouseDown(CGPointMake(event->position().x(), height() - event->position().y()));
}
