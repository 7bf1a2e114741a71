#pragma once
// Softens edges and adds a glow: a is the radius in pixels, b the strength.
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void GLOWCTX_GLOWFX(CGContext* context, double a, double b);
