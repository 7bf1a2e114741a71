#pragma once
// The picture's edges in colour on black; a sets the intensity.
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void EDGECOLORCTX_EDGECOLORFX(CGContext* context, double a);
