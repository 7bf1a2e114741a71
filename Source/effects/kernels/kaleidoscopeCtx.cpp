/*
 * Turns the slider values into the inputs of Core Image's kaleidoscope filter.
 */
#include "effects/kernels/kaleidoscopeCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void KALEIDOSCOPECTX_KALEIDOSCOPEFX(CGContext* context, double a, double b, double c, double d)
{
    const CIKernelFrame f(context);
    // The count runs from 3 at c = 0 to 53 at 100.
    applyCoreImageFilter(
        context, "CIKaleidoscope",
        {{"inputCenter", f.centre(a, b)}, {"inputCount", c / 100 * 50 + 3}, {"inputAngle", d / 100 * 6.28}});
}
