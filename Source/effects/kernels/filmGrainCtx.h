#pragma once
// Film grain: a copy of the picture broken into fine grey dots, softened, laid
// over it in soft light at the alpha a / 200 + 0.5. Slider value 0 to 100;
// nothing for a nil context.

#include "platform/quartz/CGContext.h"

void FILMGRAINCTX_FILMGRAINFX(CGContext* context, float a);
