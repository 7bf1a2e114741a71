#include "effects/kernels/relightCtx.h"

#include "effects/kernels/fxPixelBytes.h"
#include "platform/quartz/CGContext.h"

void RELIGHTCTX_RELIGHTFX(CGContext* context, float a, float b)
{
    if (!fxFinite(a, b))
        return;
    // Every step in 32-bit floats: at (50, 50) f lies just below 2.3, so 100 gives 229.
    const float strength = float(b / 100.0f * 2.0f + 1.3);
    const float position = (a - 50.0f) / 50.0f * 255.0f / 255.0f + 1.0f;
    const double f = strength * position;
    fxForEachPixel(context, [f](pixRec& p) {
        p.r = fxLevel(p.r * f, p.a);
        p.g = fxLevel(p.g * f, p.a);
        p.b = fxLevel(p.b * f, p.a);
    });
}
