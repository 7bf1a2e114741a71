#pragma once
// Streaks towards the centre (a, b percent of the sides, y up); c sets their length, up to a fiftieth of the diagonal.
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void ZOOMBLURCTX_ZOOMBLURFX(CGContext* context, double a, double b, double c);
