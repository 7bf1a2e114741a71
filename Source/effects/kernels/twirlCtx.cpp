/*
 * Runs Core Image's twirl distortion with sliders scaled to the context's frame.
 */
#include "effects/kernels/twirlCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void TWIRLCTX_TWIRLFX(CGContext* context, double a, double b, double c, double d)
{
    const CIKernelFrame f(context);
    // The angle, in radians, runs from -12.75 at d = 0 to 12.39 at 100.
    applyCoreImageFilter(context, "CITwirlDistortion",
                         {{"inputCenter", f.centre(a, b)},
                          {"inputRadius", c / 100 * f.lengthScale},
                          {"inputAngle", d / 100 * 25.14 - 12.75}});
}
