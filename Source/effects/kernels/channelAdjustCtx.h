#pragma once
// Per-channel gains in percent.

#include "platform/quartz/CGTypes.h"

// r, g and b times a, b and c percent, cut toward zero and limited to the
// pixel's alpha; alpha is kept. Nothing for nil or a bitmap that is not 32-bit.
void CHANNELADJUSTCTX_CHANNELADJUSTCTXWITHDELTA(CGContext* context, double a, double b, double c);
