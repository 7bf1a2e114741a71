/*
 * Wraps the displacement image as an input of CIDisplacementDistortion.
 */
#include "effects/kernels/displaceCtx.h"

#include "effects/kernels/coreImageKernel.h"

void DISPLACECTX_DISPLACEFX(CGContext* context, const CGImageRef& displacement, double a)
{
    // The scale ignores the bitmap's size: a = 1 already gives 100.
    applyCoreImageFilter(
        context, "CIDisplacementDistortion",
        {{"inputDisplacementImage", CIImage::imageWithCGImage(displacement)}, {"inputScale", a / 100 * 10000}});
}
