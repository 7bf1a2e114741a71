/*
 * Draws the printed screens: each effect hands the context and its slider values, unscaled and in
 * slider order, to one screen kernel, then calls postProcess on the same context.
 */
#include "effects/types/UHalftoneFx.h"

#include "effects/kernels/circleScreenCtx.h"
#include "effects/kernels/dotScreenCtx.h"
#include "effects/kernels/halftoneCYMKCtx.h"
#include "effects/kernels/hatchScreenCtx.h"
#include "effects/kernels/lineScreenCtx.h"

void TFxHalftoneCYMK::applyFxToContext(CGContext* context)
{
    HALFTONECYMKCTX_HALFTONECYMKFX(context, s1, s2, s3, s4, s5);
    postProcess(context);
}

void TFxDotScreen::applyFxToContext(CGContext* context)
{
    DOTSCREENCTX_DOTSCREENFX(context, s1, s2, s3, s4, s5);
    postProcess(context);
}

void TFxCircleScreen::applyFxToContext(CGContext* context)
{
    // Circles look the same at any turn, so there is no angle and the sharpness moves up to s4.
    CIRCLESCREENCTX_CIRCLESCREENFX(context, s1, s2, s3, s4);
    postProcess(context);
}

void TFxHatchScreen::applyFxToContext(CGContext* context)
{
    HATCHSCREENCTX_HATCHSCREENFX(context, s1, s2, s3, s4, s5);
    postProcess(context);
}

void TFxLineScreen::applyFxToContext(CGContext* context)
{
    LINESCREENCTX_LINESCREENFX(context, s1, s2, s3, s4, s5);
    postProcess(context);
}
