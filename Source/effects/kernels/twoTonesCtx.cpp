/*
 * Runs Core Image's false-colour filter with the dark colour first and the light one second; both
 * get alpha 1, so neither tone is see-through.
 */
#include "effects/kernels/twoTonesCtx.h"

#include "effects/kernels/coreImageKernel.h"
#include "platform/quartz/CGContext.h"

void TWOTONESCTX_TWOTONESFX(CGContext* context, float darkR, float darkG, float darkB, float lightR, float lightG,
                            float lightB)
{
    applyCoreImageFilter(
        context, "CIFalseColor",
        {{"inputColor0", CIColor{darkR, darkG, darkB, 1}}, {"inputColor1", CIColor{lightR, lightG, lightB, 1}}});
}
