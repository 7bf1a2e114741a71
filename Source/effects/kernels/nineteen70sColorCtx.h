#pragma once
// The faded colours of 1970s film: half a sepia tone under a vignette. Nothing
// for a nil context.

#include "platform/quartz/CGContext.h"

void NINETEEN70SCOLORCTX_NINETEEN70SCOLORFX(CGContext* context);
