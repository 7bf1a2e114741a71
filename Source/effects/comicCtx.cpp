/*
 * Runs CIComicEffect with no inputs, so its defaults apply.
 */
#include "effects/comicCtx.h"

#include "effects/coreImageKernel.h"

void COMICCTX_COMICFX(CGContext* context) { applyCoreImageFilter(context, "CIComicEffect", {}); }
