#pragma once
// Flat polygonal cells seeded round the centre (a, b percent of the sides); c sets the cell size.
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void CRYSTALLIZECTX_CRYSTALLIZEFX(CGContext* context, double a, double b, double c);
