#pragma once
// Light strokes like a woodblock cut (a sets their thickness) over the erase colour, when erase is set.
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void WOODCUTCTX_WOODCUTFX(CGContext* context, double a, bool erase, CGFloat red, CGFloat green, CGFloat blue,
                          CGFloat alpha);
