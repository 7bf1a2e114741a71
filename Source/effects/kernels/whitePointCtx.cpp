/*
 * Runs Core Image's white-point filter with the given colour, made opaque by an alpha of 1.
 */
#include "effects/kernels/whitePointCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void WHITEPOINTCTX_WHITEPOINTFX(CGContext* context, float red, float green, float blue)
{
    applyCoreImageFilter(context, "CIWhitePointAdjust", {{"inputColor", CIColor{red, green, blue, 1}}});
}
