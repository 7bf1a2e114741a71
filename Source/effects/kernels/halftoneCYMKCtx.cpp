/*
 * Turns five sliders into the inputs of the CMYK halftone filter, with cell width and angle
 * following the shared halftone rules.
 */
#include "effects/kernels/halftoneCYMKCtx.h"

#include "effects/kernels/halftoneScreen.h"
#include "platform/quartz/CGContext.h"

void HALFTONECYMKCTX_HALFTONECYMKFX(CGContext* context, float a, float b, float c, float d, float e)
{
    const CIKernelFrame f(context);
    // Slider a at 50 with a length scale of 1000 gives cells 0.5 × 1000 / 10 + 2 = 52 wide.
    applyCoreImageFilter(context, "CICMYKHalftone",
                         {{"inputCenter", f.centre(50, 50)},
                          {"inputWidth", halftoneCellWidth(f, a)},
                          {"inputAngle", halftoneAngle(b)},
                          {"inputSharpness", double(c) / 100},
                          {"inputGCR", double(d) / 100},
                          {"inputUCR", double(e) / 100}});
}
