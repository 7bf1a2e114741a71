/*
 * Derives the blur radius from the frame's diagonal over √2: a diagonal of 500 gives about 354, so
 * slider 100 blurs by 3.54.
 */
#include "effects/kernels/gaussBlurCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

#include <numbers>

void GAUSSBLURCTX_GAUSSBLURFX(CGContext* context, double a)
{
    const double s = CIKernelFrame(context).diagonal / std::numbers::sqrt2;
    applyCoreImageFilter(context, "CIGaussianBlur", {{"inputRadius", a / 100 * s / 100}});
}
