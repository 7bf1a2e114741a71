/*
 * Runs the hole distortion filter around (a, b) percent of the sides, with erase and the four
 * components forming its colour argument; c 25 at a length scale of 800 gives radius 200.
 */
#include "effects/kernels/holeCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void HOLECTX_HOLEFX(CGContext* context, bool erase, double a, double b, double c, CGFloat red, CGFloat green,
                    CGFloat blue, CGFloat alpha)
{
    const CIKernelFrame f(context);
    applyCoreImageFilter(context, "CIHoleDistortion",
                         {{"inputCenter", f.centre(a, b)}, {"inputRadius", c / 100 * f.lengthScale}},
                         eraseColour(erase, red, green, blue, alpha));
}
