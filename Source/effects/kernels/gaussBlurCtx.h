#pragma once
// A Gaussian blur whose radius grows with the picture: a full slider blurs by a
// hundredth of the sides' root mean square.
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void GAUSSBLURCTX_GAUSSBLURFX(CGContext* context, double a);
