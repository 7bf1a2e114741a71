/*
 * Paints a black panel with a title and turns horizontal swipes into notifications. Qt events come
 * in through the protected handlers, which pass them to the public methods. Presses and the other
 * gestures reach empty methods, so they change nothing.
 */
#include "document/crop/TCropControl.h"

#include "platform/appkit/NSEvent.h"
#include "platform/appkit/NSGraphicsContext.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "toolkit/CGglue_text.h"

#include <QMouseEvent>

TCropControl::TCropControl(QWidget* parent) : QWidget(parent)
{
    // Qt then doesn't clear the background first, so drawRect has to fill the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

void TCropControl::setUpShop(TMyDocument* document) { myMaster = document; }

void TCropControl::changeColor() { update(); }

void TCropControl::swipeWithEvent(double deltaX)
{
    // A delta of exactly 0 posts nothing.
    if (deltaX > 0)
        NSNotificationCenter::defaultCenter().post(QStringLiteral("selectPreviousView"), this);
    else if (deltaX < 0)
        NSNotificationCenter::defaultCenter().post(QStringLiteral("selectNextView"), this);
}

void TCropControl::drawRect(CGContext* context)
{
    const CGRect b = CGRectMake(0, 0, width(), height());
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    CGContextFillRect(context, b);
    CGContextSetTextMatrix(context, CGAffineTransformIdentity);
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    // Leaves 10 on each side: a panel 200 wide gives the title 180, starting at x = 10.
    CGGLUE_DRAWTEXTFITTINGWIDTHINCONTEXT(context, SInt16(b.size.width - 20), SInt16(b.origin.x + 10),
                                         SInt16(b.origin.y + 5), "Crop Control", "Helvetica", white, 0.5);
    CGContextRestoreGState(context);
}

bool TCropControl::event(QEvent* event)
{
    // QWidget sees just the events that the gesture dispatch doesn't take.
    return dispatchGesture(
               event, [this](double m) { magnifyWithEvent(m); }, [this](double r) { rotateWithEvent(r); },
               [this](double dx) { swipeWithEvent(dx); })
           || QWidget::event(event);
}

void TCropControl::paintEvent(QPaintEvent*)
{
    NSGraphicsContext graphics(this);
    drawRect(graphics.graphicsPort());
}

void TCropControl::mousePressEvent(QMouseEvent* event)
{
    mouseDown();
    // An accepted press isn't passed on to the parent widget.
    event->accept();
}
