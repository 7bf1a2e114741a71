#pragma once
// The colour magnify kernel: stretches each channel's contrast about its own level.

#include "platform/quartz/CGTypes.h"

// Red from (a1, b1), green from (a2, b2), blue from (a3, b3): with
// p = trunc(a / 100 × 255) and k = b / 100 × 5 + 1, each channel c becomes
// (c − p) × k + p, limited to 0 … alpha and cut toward zero; alpha is kept.
// Nothing for nil or a bitmap not of 32 bits.
void COLORMAGNIFYCTX_COLORMAGNIFYFX(CGContext* context, double a1, double b1, double a2, double b2, double a3,
                                    double b3);
