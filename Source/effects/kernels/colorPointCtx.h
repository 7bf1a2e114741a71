#pragma once
// The colour point kernel: each channel black at its own level and brighter
// away from it.

#include "platform/quartz/CGTypes.h"

// Red from (a1, b1), green from (a2, b2), blue from (a3, b3): with
// p = trunc(a / 100 × 255) and k = b / 100 × 5 + 1, each channel c becomes
// |(c − p) × k|, at most alpha, cut toward zero; alpha is kept. Nothing for nil
// or a bitmap not of 32 bits.
void COLORPOINTCTX_COLORPOINTFX(CGContext* context, double a1, double b1, double a2, double b2, double a3, double b3);
