/*
 * Runs Core Image's edge-work filter with a radius of up to 20, handing on what eraseColour forms
 * from the flag and the components.
 */
#include "effects/kernels/woodCutCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void WOODCUTCTX_WOODCUTFX(CGContext* context, double a, bool erase, CGFloat red, CGFloat green, CGFloat blue,
                          CGFloat alpha)
{
    applyCoreImageFilter(context, "CIEdgeWork", {{"inputRadius", a / 100 * 20}},
                         eraseColour(erase, red, green, blue, alpha));
}
