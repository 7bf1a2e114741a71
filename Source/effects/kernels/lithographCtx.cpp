/*
 * Scales five sliders to the inputs of Core Image's line overlay filter.
 */
#include "effects/kernels/lithographCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void LITHOGRAPHCTX_LITHOGRAPHFX(CGContext* context, double a, double b, double c, double d, double e)
{
    // The contrast runs from 0.25 to 10.25, so it stays above zero even with its slider at 0.
    applyCoreImageFilter(context, "CILineOverlay",
                         {{"inputNRNoiseLevel", a / 100 * 0.1},
                          {"inputNRSharpness", b / 100 * 2},
                          {"inputEdgeIntensity", c / 100 * 10},
                          {"inputThreshold", d / 100},
                          {"inputContrast", e / 100 * 10 + 0.25}});
}
