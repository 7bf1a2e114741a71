#pragma once
// Lines centred at (a, b) percent of the sides; c sets the line spacing, d the angle, e the sharpness.
// Slider values run 0 to 100; the cell width grows with the bitmap's width. Nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void LINESCREENCTX_LINESCREENFX(CGContext* context, float a, float b, float c, float d, float e);
