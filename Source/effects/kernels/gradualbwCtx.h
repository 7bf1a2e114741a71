#pragma once
// The grey conversion shared by the generic, black-and-white and sponge-art effects.

#include "platform/core/MacTypes.h"
#include "platform/quartz/CGTypes.h"

// Moves every pixel of a working bitmap amount percent (0 to 100) of the way to
// its grey level, in place; alpha is kept. The grey level by mode: 2 (2r + g) / 3,
// 3 (r + g) / 2, 4 r, 5 g, 6 b, 7 (2r + 4g − 4b) / 2 limited to the pixel's
// range, any other (r + g + b) / 3. Nothing for nil or a grey context.
void GRADUALBWCTX_GRADUALBWFX(CGContext* context, double amount, SInt16 mode);
