#pragma once
// Dulls the highlights: a sets the blur radius, b the strength.
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void DAMPENCTX_DAMPENFX(CGContext* context, double a, double b);
