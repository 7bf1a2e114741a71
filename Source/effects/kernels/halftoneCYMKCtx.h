#pragma once
// A four-colour halftone centred on the bitmap whatever the sliders say: a sets the cell width, b the angle,
// c the sharpness, d the grey component replacement and e the under colour removal.
// Slider values run 0 to 100; the cell width grows with the bitmap's width. Nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void HALFTONECYMKCTX_HALFTONECYMKFX(CGContext* context, float a, float b, float c, float d, float e);
