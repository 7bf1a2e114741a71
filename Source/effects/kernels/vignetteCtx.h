#pragma once
// The vignette multiplied over the picture: the darkening starts a percent of
// the diagonal from the centre, ramps over b × 80 / 100 + 10 percent of it and
// has the strength c / 100. Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGContext.h"

void VIGNETTECTX_VIGNETTEFX(CGContext* context, float a, float b, float c);
