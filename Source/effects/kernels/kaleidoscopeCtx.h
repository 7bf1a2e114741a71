#pragma once
// Mirrored wedges round the centre (a, b percent of the sides); c sets their count, d turns them.
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void KALEIDOSCOPECTX_KALEIDOSCOPEFX(CGContext* context, double a, double b, double c, double d);
