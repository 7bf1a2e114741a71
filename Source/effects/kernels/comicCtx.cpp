/*
 * Passes no inputs, so CIComicEffect runs at its defaults.
 */
#include "effects/kernels/comicCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void COMICCTX_COMICFX(CGContext* context) { applyCoreImageFilter(context, "CIComicEffect", {}); }
