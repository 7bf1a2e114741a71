#pragma once
// The brightness point kernel: greys the picture, black at one level and
// brighter away from it.

#include "platform/quartz/CGTypes.h"

// With p = trunc(a / 100 × 255) and k = b / 100 × 5 + 1, each pixel's grey
// G = (r + g + b) div 3 becomes |(G − p) × k|, at most alpha, cut toward zero,
// in red, green and blue; alpha is kept. Nothing for nil or a bitmap not of 32 bits.
void BRTPOINTCTX_BRTPOINTFX(CGContext* context, float a, float b);
