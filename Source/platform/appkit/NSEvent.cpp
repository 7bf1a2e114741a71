/*
 * Picks the handler for a native gesture by its kind and passes it one number from the event.
 */
#include "platform/appkit/NSEvent.h"

#include <QNativeGestureEvent>

bool dispatchGesture(QEvent* event, const GestureHandler& magnify, const GestureHandler& rotate,
                     const GestureHandler& swipe)
{
    if (event->type() != QEvent::NativeGesture)
        return false;
    const auto* gesture = static_cast<const QNativeGestureEvent*>(event);
    switch (gesture->gestureType()) {
    // Each handler must hold a function, as calling an empty std::function throws; unhandled
    // gestures return false.
    case Qt::ZoomNativeGesture: magnify(gesture->value()); return true;
    case Qt::RotateNativeGesture: rotate(gesture->value()); return true;
    case Qt::SwipeNativeGesture: swipe(gesture->delta().x()); return true;
    default: return false;
    }
}
