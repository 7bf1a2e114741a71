#pragma once
// Turns the hue by a percent of (nearly) a full turn. Nothing for nil.

#include "platform/quartz/CGTypes.h"

void HUEADJUSTCTX_HUEADJUSTFX(CGContext* context, float a);
