/*
 * Runs CICircularScreen with a centre, a ring width scaled to the bitmap and a sharpness from 0 to
 * 1.
 */
#include "effects/kernels/circleScreenCtx.h"

#include "effects/kernels/halftoneScreen.h"
#include "platform/quartz/CGContext.h"

void CIRCLESCREENCTX_CIRCLESCREENFX(CGContext* context, float a, float b, float c, float d)
{
    // A nil context gives a zero frame here; applyCoreImageFilter then returns before drawing.
    const CIKernelFrame f(context);
    applyCoreImageFilter(context, "CICircularScreen",
                         {{"inputCenter", f.centre(a, b)},
                          {"inputWidth", halftoneCellWidth(f, c)},
                          {"inputSharpness", double(d) / 100}});
}
