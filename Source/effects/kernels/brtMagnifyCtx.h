#pragma once
// The brightness magnify kernel: greys the picture, stretching its contrast.

#include "platform/quartz/CGTypes.h"

// With p = trunc(a / 100 × 255) and k = b / 100 × 5 + 1, each pixel's grey
// G = (r + g + b) div 3 becomes (G − p) × k + p, limited to 0 … alpha and cut
// toward zero, in red, green and blue; alpha is kept. Nothing for nil or a
// bitmap not of 32 bits.
void BRTMAGNIFYCTX_BRTMAGNIFYFX(CGContext* context, float a, float b);
