#pragma once
// A bulge (d above 50) or dent (below) at the centre (a, b percent of the sides); c sets its radius.
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void BUMPCTX_BUMPFX(CGContext* context, double a, double b, double c, double d);
