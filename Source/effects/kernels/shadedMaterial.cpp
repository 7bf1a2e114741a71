/*
 * Runs Core Image's shaded-material filter over the context with the given shading image.
 */
#include "effects/kernels/shadedMaterial.h"

#include "effects/kernels/coreImageKernel.h"

#include <algorithm>

void SHADEDMATERIAL_SHADEDMATERIALFX(CGContext* context, const CGImageRef& shading, float s)
{
    if (!shading)
        return;
    // The scale never falls below 0.1: s = 0 gives 0.1, s = 50 gives 5.
    applyCoreImageFilter(
        context, "CIShadedMaterial",
        {{"inputShadingImage", CIImage::imageWithCGImage(shading)}, {"inputScale", std::max(s / 10.0, 0.1)}});
}
