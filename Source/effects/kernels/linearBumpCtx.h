#pragma once
// A bulge or dent along a line through the centre (a, b percent of the sides): c its half-width, d the strength, e the
// line's angle. Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void LINEARBUMPCTX_LINEARBUMPFX(CGContext* context, double a, double b, double c, double d, double e);
