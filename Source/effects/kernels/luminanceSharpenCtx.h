#pragma once
// Sharpens the brightness only, not the colours: a at 50 sharpens by 1.
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void LUMINANCESHARPENCTX_LUMINANCESHARPENFX(CGContext* context, double a);
