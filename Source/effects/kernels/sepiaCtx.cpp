/*
 * Runs Core Image's sepia filter over the context; a = 100 gives intensity 1.
 */
#include "effects/kernels/sepiaCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void SEPIACTX_SEPIAFX(CGContext* context, float a)
{
    applyCoreImageFilter(context, "CISepiaTone", {{"inputIntensity", a / 100.0}});
}
