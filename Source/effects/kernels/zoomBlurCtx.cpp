/*
 * Runs Core Image's zoom blur about a centre given in percent.
 */
#include "effects/kernels/zoomBlurCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void ZOOMBLURCTX_ZOOMBLURFX(CGContext* context, double a, double b, double c)
{
    const CIKernelFrame f(context);
    // For a diagonal of 1000, c = 100 gives an amount of 20.
    applyCoreImageFilter(context, "CIZoomBlur",
                         {{"inputAmount", f.diagonal * c / 5000}, {"inputCenter", f.centre(a, b)}});
}
