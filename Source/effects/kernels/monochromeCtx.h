#pragma once
// Shades of one colour (r, g, b in 0 … 1), mixed in by the intensity (percent).

#include "platform/quartz/CGTypes.h"

void MONOCHROMECTX_MONOCHROMEFX(CGContext* context, float intensity, float r, float g, float b);
