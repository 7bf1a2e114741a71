#pragma once
// Black lines over the picture where it has edges: a noise level, b sharpness, c edge intensity, d threshold, e
// contrast. Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void LITHOGRAPHCTX_LITHOGRAPHFX(CGContext* context, double a, double b, double c, double d, double e);
