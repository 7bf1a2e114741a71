#pragma once
// Gamma power from 0.1 to 3.0 over the slider's 0 to 100 (31 is about neutral). Nothing for nil.

#include "platform/quartz/CGTypes.h"

void GAMMAADJUSTCTX_GAMMAADJUSTFX(CGContext* context, float a);
