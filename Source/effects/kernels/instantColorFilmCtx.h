#pragma once
// The colours of instant film: four colour panes blended over the picture
// (exclusion, soft light twice, exclusion) and a vignette multiplied over it.
// Nothing for a nil context.

#include "platform/quartz/CGContext.h"

void INSTANTCOLORFILMCTX_INSTANTCOLORFILMFX(CGContext* context);
