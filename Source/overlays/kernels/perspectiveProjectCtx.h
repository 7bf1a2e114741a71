#pragma once
// The perspective blend's projection of a picture onto a quadrilateral.

#include "platform/quartz/CGContext.h"

// The context's picture projected onto the quadrilateral of the four corners
// (pixels, y up), over opaque black: black outside it, in a grey context as in
// a working bitmap. Nothing for nil.
void PERSPECTIVEPROJECTCTX_PERSPECTIVEPROJECTFX(CGContext* context, float topLeftX, float topLeftY, float topRightX,
                                                float topRightY, float bottomRightX, float bottomRightY,
                                                float bottomLeftX, float bottomLeftY);
