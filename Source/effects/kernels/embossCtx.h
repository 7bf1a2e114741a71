#pragma once
// Emboss: the picture as a grey height field lofted from its luminance, the
// transition widening with the slider value a and the bitmap's width.

#include "platform/quartz/CGTypes.h"

void EMBOSSCTX_EMBOSSFX(CGContext* context, float a);
