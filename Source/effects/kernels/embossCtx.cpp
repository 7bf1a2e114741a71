/*
 * Runs the height field filter with a radius that starts at 1: slider 100 at a length scale of
 * 1000 gives 11.
 */
#include "effects/kernels/embossCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void EMBOSSCTX_EMBOSSFX(CGContext* context, float a)
{
    const CIKernelFrame frame(context);
    applyCoreImageFilter(context, "CIHeightFieldFromMask", {{"inputRadius", a / 100.0 * frame.lengthScale / 100 + 1}});
}
