#pragma once
// Saturation (a), brightness (b) and contrast (c) from slider values 0 to 100;
// 50, 50 and 20 leave the picture as it is. Nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void COLORADJUSTCTX_COLORADJUSTFX(CGContext* context, double a, double b, double c);
