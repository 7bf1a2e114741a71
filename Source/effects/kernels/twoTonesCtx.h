#pragma once
// Two tones: the picture's luminance mapped from the dark colour (black) to the
// light colour (white), colours as red, green, blue in 0 … 1.

#include "platform/quartz/CGTypes.h"

void TWOTONESCTX_TWOTONESFX(CGContext* context, float darkR, float darkG, float darkB, float lightR, float lightG,
                            float lightB);
