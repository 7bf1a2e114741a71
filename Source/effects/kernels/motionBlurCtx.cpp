/*
 * Scales two sliders to the radius and the angle in radians of Core Image's motion blur.
 */
#include "effects/kernels/motionBlurCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void MOTIONBLURCTX_MOTIONBLURFX(CGContext* context, double a, double b)
{
    applyCoreImageFilter(context, "CIMotionBlur", {{"inputRadius", a / 10}, {"inputAngle", b * 6.28 / 100}});
}
