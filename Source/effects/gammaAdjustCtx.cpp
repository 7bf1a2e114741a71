/*
 * Maps a to a gamma power from 0.1 at 0 to 3 at 100; about 31 is neutral.
 */
#include "effects/gammaAdjustCtx.h"

#include "effects/coreImageKernel.h"

void GAMMAADJUSTCTX_GAMMAADJUSTFX(CGContext* context, float a)
{
    applyCoreImageFilter(context, "CIGammaAdjust", {{"inputPower", a / 100.0 * 2.9 + 0.1}});
}
