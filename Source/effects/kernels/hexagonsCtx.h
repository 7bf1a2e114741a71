#pragma once
// Hexagons of average colour laid from the centre (a, b percent of the sides); c sets their size.
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void HEXAGONSCTX_HEXAGONSFX(CGContext* context, double a, double b, double c);
