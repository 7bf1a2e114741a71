#pragma once
// Turns the picture about the centre (a, b percent of the sides), most at the centre; c sets the radius, d the turn.
// Slider values run 0 to 100; nothing for a nil context.

#include "platform/quartz/CGTypes.h"

void TWIRLCTX_TWIRLFX(CGContext* context, double a, double b, double c, double d);
