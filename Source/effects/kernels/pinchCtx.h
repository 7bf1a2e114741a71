#pragma once
// Pulls the picture in toward the centre (a, b percent of the sides); c sets the radius, d the strength.
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void PINCHCTX_PINCHFX(CGContext* context, double a, double b, double c, double d);
