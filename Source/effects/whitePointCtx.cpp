/*
 * Applies Core Image's white point adjustment with the given colour at full alpha.
 */
#include "effects/whitePointCtx.h"

#include "effects/coreImageKernel.h"

void WHITEPOINTCTX_WHITEPOINTFX(CGContext* context, float red, float green, float blue)
{
    applyCoreImageFilter(context, "CIWhitePointAdjust", {{"inputColor", CIColor{red, green, blue, 1}}});
}
