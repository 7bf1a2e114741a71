#pragma once
// Streaks along one direction: a sets their length (up to 10 pixels each way), b the angle (a full turn at 100).
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void MOTIONBLURCTX_MOTIONBLURFX(CGContext* context, double a, double b);
