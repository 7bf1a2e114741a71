/*
 * Runs Core Image's sepia filter; a = 50 gives intensity 0.5.
 */
#include "effects/sepiaCtx.h"

#include "effects/coreImageKernel.h"

void SEPIACTX_SEPIAFX(CGContext* context, float a)
{
    applyCoreImageFilter(context, "CISepiaTone", {{"inputIntensity", a / 100.0}});
}
