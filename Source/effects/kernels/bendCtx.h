#pragma once
// Wraps the picture round a circle at the centre (a, b percent of the sides); c sets its radius, d turns it.
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void BENDCTX_BENDFX(CGContext* context, double a, double b, double c, double d);
