#pragma once
// Shadows for the drawing procedures: what paint draws, in the context's state,
// is laid over its own shadow (black at one third alpha, moved by the offset in
// y-up points and blurred by the radius).
#include "platform/quartz/CGContext.h"

#include <functional>

void CGGLUE_PAINTWITHSHADOW(CGContext* context, CGFloat dx, CGFloat dy, CGFloat blur,
                            const std::function<void(CGContext*)>& paint);
