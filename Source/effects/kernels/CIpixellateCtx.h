#pragma once
// Squares of average colour with a corner at the centre (a, b percent of the sides); c sets their side (1 to 100
// pixels). Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void CIPIXELLATECTX_CIPIXELLATEFX(CGContext* context, double a, double b, double c);
