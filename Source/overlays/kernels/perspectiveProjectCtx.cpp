/*
 * Wraps Core Image's perspective transform: the four corner points become the filter's named
 * inputs, and applyCoreImageFilter gets them together with the context and opaque black.
 */
#include "overlays/kernels/perspectiveProjectCtx.h"

#include "effects/kernels/coreImageKernel.h"

void PERSPECTIVEPROJECTCTX_PERSPECTIVEPROJECTFX(CGContext* context, float topLeftX, float topLeftY, float topRightX,
                                                float topRightY, float bottomRightX, float bottomRightY,
                                                float bottomLeftX, float bottomLeftY)
{
    const auto corner = [](float x, float y) { return CIValue(CIVector{x, y, 0, 0}); };
    // Corners are matched by key, so bottom left may precede bottom right here though the
    // parameters run clockwise.
    applyCoreImageFilter(context, "CIPerspectiveTransform",
                         {{"inputTopLeft", corner(topLeftX, topLeftY)},
                          {"inputTopRight", corner(topRightX, topRightY)},
                          {"inputBottomLeft", corner(bottomLeftX, bottomLeftY)},
                          {"inputBottomRight", corner(bottomRightX, bottomRightY)}},
                         CIColor{0, 0, 0, 1});
}
