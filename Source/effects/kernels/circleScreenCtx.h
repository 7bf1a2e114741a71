#pragma once
// Concentric rings round (a, b) percent of the sides; c sets the ring width, d the sharpness.
// Slider values run 0 to 100; the cell width grows with the bitmap's width. Nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void CIRCLESCREENCTX_CIRCLESCREENFX(CGContext* context, float a, float b, float c, float d);
