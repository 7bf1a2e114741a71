#pragma once
// Shifts the picture by the grey texture of a displacement image (the caller
// keeps it); a sets the strength. Slider values run 0 to 100; nothing for a nil
// context, and no change without a displacement image.

#include "platform/quartz/CGContext.h"

void DISPLACECTX_DISPLACEFX(CGContext* context, const CGImageRef& displacement, double a);
