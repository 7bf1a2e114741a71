#pragma once
// Raises the contrast of edges: a sets the radius (up to 10 pixels), b the intensity (up to 10).
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void UNSHARPENMASKCTX_UNSHARPENMASKFX(CGContext* context, double a, double b);
