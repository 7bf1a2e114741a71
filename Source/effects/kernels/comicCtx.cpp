#include "effects/kernels/comicCtx.h"

#include "effects/kernels/coreImageKernel.h"

void COMICCTX_COMICFX(CGContext* context) { applyCoreImageFilter(context, "CIComicEffect", {}); }
