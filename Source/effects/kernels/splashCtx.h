#pragma once
// Streams the colours of a circle's rim outward from the centre (a, b percent of the sides); c sets the radius.
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void SPLASHCTX_SPLASHFX(CGContext* context, double a, double b, double c);
