#pragma once
// Round dots of the picture's colours seeded round the centre (a, b percent of the sides); c sets their radius.
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void POINTILLIZECTX_POINTILLIZEFX(CGContext* context, double a, double b, double c);
