#pragma once
// Trackpad gestures as the platform's responders receive them.

#include <functional>

class QEvent;

using GestureHandler = std::function<void(double)>;

// Calls the handler of a native gesture event's kind with its value: the
// magnification of a pinch, the rotation in degrees, or a swipe's horizontal
// delta. False, calling nothing, for any other event or gesture.
bool dispatchGesture(QEvent* event, const GestureHandler& magnify, const GestureHandler& rotate,
                     const GestureHandler& swipe);
