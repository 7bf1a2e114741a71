#pragma once
// Exposure from −1 to +1 stop over the slider's 0 to 100 (50 is neutral). Nothing for nil.

#include "platform/quartz/CGTypes.h"

void EXPOSUREADJUSTCTX_EXPOSUREADJUSTFX(CGContext* context, float a);
