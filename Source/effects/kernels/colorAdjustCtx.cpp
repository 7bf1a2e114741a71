/*
 * Maps three percentages onto CIColorControls.
 */
#include "effects/kernels/colorAdjustCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void COLORADJUSTCTX_COLORADJUSTFX(CGContext* context, double a, double b, double c)
{
    // From 0 to 100, saturation spans 0 to 2, brightness −1 to 1 and contrast 0.25 to 4.
    applyCoreImageFilter(
        context, "CIColorControls",
        {{"inputSaturation", a / 50}, {"inputBrightness", b / 50 - 1}, {"inputContrast", c * 3.75 / 100 + 0.25}});
}
