/*
 * Feeds the bloom filter a as it stands and b as a fraction: 30 and 50 give radius 30, intensity
 * 0.5.
 */
#include "effects/kernels/glowCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void GLOWCTX_GLOWFX(CGContext* context, double a, double b)
{
    applyCoreImageFilter(context, "CIBloom", {{"inputRadius", a / 100 * 100}, {"inputIntensity", b / 100}});
}
