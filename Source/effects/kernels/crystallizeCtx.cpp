/*
 * Runs CICrystallize with a cell radius that grows with the bitmap's width.
 */
#include "effects/kernels/crystallizeCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void CRYSTALLIZECTX_CRYSTALLIZEFX(CGContext* context, double a, double b, double c)
{
    const CIKernelFrame f(context);
    // The added 1 keeps the radius above zero at c = 0; a width of 1000 and c = 100 give about
    // 71.7.
    applyCoreImageFilter(context, "CICrystallize",
                         {{"inputCenter", f.centre(a, b)}, {"inputRadius", c / 100 * f.lengthScale / 10 + 1}});
}
