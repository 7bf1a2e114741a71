#pragma once
// Each pixel moves toward the dark colour when its grey (r + g + b) div 3 is at
// most t percent of 255, otherwise toward the light colour, keeping k percent of
// itself. Colours are red, green, blue in 0 … 1. Alpha is kept.

#include "platform/quartz/CGTypes.h"

void HARDCONTRASTCTX_HARDCONTRASTFX(CGContext* context, float t, float k, float lightR, float lightG, float lightB,
                                    float darkR, float darkG, float darkB);
