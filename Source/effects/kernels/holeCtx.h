#pragma once
// A round hole at the centre (a, b percent of the sides) pushing the picture outward; c sets its radius. With erase set
// the hole shows the erase colour. Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void HOLECTX_HOLEFX(CGContext* context, bool erase, double a, double b, double c, CGFloat red, CGFloat green,
                    CGFloat blue, CGFloat alpha);
