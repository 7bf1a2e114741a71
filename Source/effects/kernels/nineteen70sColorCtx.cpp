/*
 * Applies the sepia tone first and then multiplies a vignette over it, so the darkened edges are
 * not themselves toned.
 */
#include "effects/kernels/nineteen70sColorCtx.h"

#include "effects/kernels/fxUtils.h"
#include "effects/kernels/sepiaCtx.h"

void NINETEEN70SCOLORCTX_NINETEEN70SCOLORFX(CGContext* context)
{
    if (!context)
        return;
    SEPIACTX_SEPIAFX(context, 50);
    const CGImageRef vignette = FXUTILS_CREATEVIGNETTEIMAGE(fxContextRect(context), 26, 67);
    FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(context, vignette, kCGBlendModeMultiply, 1);
}
