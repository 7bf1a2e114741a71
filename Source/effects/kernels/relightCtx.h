#pragma once
// The relight kernel: brightens or darkens every colour by one factor.

#include "platform/quartz/CGTypes.h"

// Each of red, green and blue times f = (b / 50 + 1.3) × a / 50 (formed in
// 32-bit floats), cut toward zero, at most the pixel's alpha; alpha is kept.
// a and b are slider values. Nothing for nil or a bitmap not of 32 bits.
void RELIGHTCTX_RELIGHTFX(CGContext* context, float a, float b);
