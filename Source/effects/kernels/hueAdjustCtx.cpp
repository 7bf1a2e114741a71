#include "effects/kernels/hueAdjustCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void HUEADJUSTCTX_HUEADJUSTFX(CGContext* context, float a)
{
    // 6.28, not 2π: the top of the slider stops just short of a full turn.
    applyCoreImageFilter(context, "CIHueAdjust", {{"inputAngle", a / 100.0 * 6.28}});
}
