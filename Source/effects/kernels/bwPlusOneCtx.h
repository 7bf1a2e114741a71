#pragma once
// Black and white with one colour kept: pixels within the tolerance t (percent
// of 255 per channel) of the key colour (r, g, b in 0 … 1) keep their colour,
// all others turn to the average of their red, green and blue. Alpha is kept.

#include "platform/quartz/CGTypes.h"

void BWPLUSONECTX_BWPLUSONEFX(CGContext* context, float t, float r, float g, float b);
