/*
 * Passes the sliders to Core Image's op tile filter, with a scale from 15 at c = 0 to 25 at 100.
 */
#include "effects/kernels/opArtCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void OPARTCTX_OPARTFX(CGContext* context, double a, double b, double c, double d)
{
    const CIKernelFrame f(context);
    applyCoreImageFilter(
        context, "CIOpTile",
        {{"inputCenter", f.centre(a, b)}, {"inputScale", c / 10 + 15}, {"inputAngle", d / 100 * 6.28}});
}
