#pragma once
// Red, green and blue all raised by one shift (percent of 255, cut toward
// zero), wrapping around past 255. Alpha is kept.

#include "platform/quartz/CGTypes.h"

void SHIFTCOLORCTX_SHIFTCOLORFX(CGContext* context, float a);
