/*
 * Passes the sliders to Core Image's pointillize filter; the added 1 keeps the dot radius above
 * zero at c = 0.
 */
#include "effects/kernels/pointillizeCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void POINTILLIZECTX_POINTILLIZEFX(CGContext* context, double a, double b, double c)
{
    const CIKernelFrame f(context);
    applyCoreImageFilter(context, "CIPointillize",
                         {{"inputCenter", f.centre(a, b)}, {"inputRadius", c / 100 * f.lengthScale / 10 + 1}});
}
