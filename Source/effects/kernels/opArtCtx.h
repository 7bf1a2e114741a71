#pragma once
// Tiles of enlarged, turned parts of the picture laid from the centre (a, b percent of the sides); c sets the
// enlargement, d the turn. Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void OPARTCTX_OPARTFX(CGContext* context, double a, double b, double c, double d);
