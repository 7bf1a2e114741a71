/*
 * Runs the hexagonal pixellate filter with a scale that starts at 1: c 50 at a length scale of
 * 1000 gives 51.
 */
#include "effects/kernels/hexagonsCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void HEXAGONSCTX_HEXAGONSFX(CGContext* context, double a, double b, double c)
{
    const CIKernelFrame f(context);
    applyCoreImageFilter(context, "CIHexagonalPixellate",
                         {{"inputCenter", f.centre(a, b)}, {"inputScale", c / 100 * f.lengthScale / 10 + 1}});
}
