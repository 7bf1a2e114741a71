/*
 * Runs Core Image's posterize filter with 2 levels at a = 0 and 30 at 100.
 */
#include "effects/posterizeCtx.h"

#include "effects/coreImageKernel.h"

void POSTERIZECTX_POSTERIZEFX(CGContext* context, float a)
{
    applyCoreImageFilter(context, "CIColorPosterize", {{"inputLevels", a / 100.0 * 28 + 2}});
}
