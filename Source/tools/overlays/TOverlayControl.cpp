/*
 * Paints a titled panel through a CGContext and keeps presses and gestures from passing on to what
 * lies behind it. Each paint wraps the widget in a graphics context and hands that to the virtual
 * drawRect, so a subclass can replace the drawing alone. Presses and gestures end in empty
 * handlers and count as consumed, except for a swipe.
 */
#include "tools/overlays/TOverlayControl.h"

#include "platform/appkit/NSEvent.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "toolkit/CGglue_text.h"

#include <QMouseEvent>

TOverlayControl::TOverlayControl(const QString& title, bool opaque, QWidget* parent)
    : QWidget(parent), title_(title), opaque_(opaque)
{
    // Qt does not erase behind a widget with this attribute, so drawRect has to cover the whole
    // panel; both follow the same flag.
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    setFocusPolicy(Qt::ClickFocus);
}

void TOverlayControl::setUpShop(TMyDocument* document) { myMaster = document; }

void TOverlayControl::changeColor(QObject*) { update(); }

void TOverlayControl::drawRect(CGContext* context)
{
    const CGRect b = CGRectMake(0, 0, width(), height());
    if (opaque_) {
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        CGContextFillRect(context, b);
    }
    CGContextSaveGState(context);
    CGContextSetTextMatrix(context, CGAffineTransformIdentity);
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    CGGLUE_DRAWTEXTFITTINGWIDTHINCONTEXT(context, SInt16(b.size.width - 20), SInt16(b.origin.x + 10),
                                         SInt16(b.origin.y + 5), Str255::fromQString(title_), "Helvetica", white, 0.5);
    CGContextRestoreGState(context);
}

bool TOverlayControl::event(QEvent* event)
{
    // Pinches and turns stop here; a swipe goes on to the window.
    bool swipe = false;
    // The callback sets swipe inside dispatchGesture, so the call has to stand left of the test
    // that reads it.
    if (dispatchGesture(
            event, [this](double m) { magnifyWithEvent(m); }, [this](double r) { rotateWithEvent(r); },
            [&swipe](double) { swipe = true; })
        && !swipe)
        return true;
    return QWidget::event(event);
}

void TOverlayControl::paintEvent(QPaintEvent*)
{
    NSGraphicsContext graphics(this);
    if (CGContext* context = graphics.graphicsPort())
        drawRect(context);
}

void TOverlayControl::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    // Qt counts y down, the panel counts it up: in a panel 200 high, a press at y 30 arrives as
    // 170.
    mouseDown(CGPointMake(at.x(), height() - at.y()));
    event->accept();
}
