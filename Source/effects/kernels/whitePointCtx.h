#pragma once
// Makes white the given colour (components 0 to 1) and every colour follows. Nothing for nil.

#include "platform/quartz/CGTypes.h"

void WHITEPOINTCTX_WHITEPOINTFX(CGContext* context, float red, float green, float blue);
