/*
 * Runs CIEdges with a tenth of a as intensity: 25 gives 2.5.
 */
#include "effects/kernels/edgeColorCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void EDGECOLORCTX_EDGECOLORFX(CGContext* context, double a)
{
    applyCoreImageFilter(context, "CIEdges", {{"inputIntensity", a / 100 * 10}});
}
