#pragma once
// Smooths changes below the noise level a and sharpens the rest by b (1 at 50).
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void NOISEREDUCTIONCTX_REDUCENOISEFX(CGContext* context, double a, double b);
