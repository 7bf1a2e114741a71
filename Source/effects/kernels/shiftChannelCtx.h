#pragma once
// Red, green and blue each raised by their own shift (percent of 255, cut
// toward zero), wrapping around past 255. Alpha is kept.

#include "platform/quartz/CGTypes.h"

void SHIFTCHANNELCTX_SHIFTCHANNELFX(CGContext* context, float a, float b, float c);
