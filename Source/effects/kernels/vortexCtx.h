#pragma once
// A whirl about the centre (a, b percent of the sides); c sets the radius, d the turn (none at 50).
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void VORTEXCTX_VORTEXFX(CGContext* context, double a, double b, double c, double d);
