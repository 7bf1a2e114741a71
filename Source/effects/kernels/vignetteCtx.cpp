/*
 * Draws a vignette image made for the context's rectangle over the picture.
 */
#include "effects/kernels/vignetteCtx.h"

#include "effects/kernels/fxUtils.h"

void VIGNETTECTX_VIGNETTEFX(CGContext* context, float a, float b, float c)
{
    if (!context || !fxFinite(a, b, c))
        return;
    // The ramp never shrinks to nothing: b = 0 gives 10 percent, b = 50 gives 50.
    const CGImageRef vignette = FXUTILS_CREATEVIGNETTEIMAGE(fxContextRect(context), a, b * 80 / 100 + 10);
    FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(context, vignette, kCGBlendModeMultiply, c / 100);
}
