/*
 * Tints the picture through Core Image's monochrome filter, with an opaque colour and the
 * intensity percentage brought to 0 … 1.
 */
#include "effects/kernels/monochromeCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void MONOCHROMECTX_MONOCHROMEFX(CGContext* context, float intensity, float r, float g, float b)
{
    applyCoreImageFilter(context, "CIColorMonochrome",
                         {{"inputColor", CIColor{r, g, b, 1}}, {"inputIntensity", intensity / 100.0}});
}
