#include "effects/types/UHalftoneFx.h"

#include "effects/kernels/circleScreenCtx.h"
#include "effects/kernels/dotScreenCtx.h"
#include "effects/kernels/halftoneCYMKCtx.h"
#include "effects/kernels/hatchScreenCtx.h"
#include "effects/kernels/lineScreenCtx.h"

#include <initializer_list>

namespace {

// The product word and s1, s2, … in order, set by key so that bound sliders follow; every screen is size-dependent.
void setScreenDefaults(TFxGeneric& fx, const char* product, std::initializer_list<float> values)
{
    fx.myProductname = QString::fromLatin1(product);
    fx.setDefaultSliders(values);
    fx.isSizeDependent = true;
}

} // namespace

void TFxHalftoneCYMK::setDefaultValues() { setScreenDefaults(*this, "halftoneCYMK", {10, 0, 70, 100, 50}); }

void TFxHalftoneCYMK::applyFxToContext(CGContext* context)
{
    HALFTONECYMKCTX_HALFTONECYMKFX(context, s1, s2, s3, s4, s5);
    postProcess(context);
}

void TFxDotScreen::setDefaultValues() { setScreenDefaults(*this, "dotScreen", {50, 50, 10, 0, 70}); }

void TFxDotScreen::applyFxToContext(CGContext* context)
{
    DOTSCREENCTX_DOTSCREENFX(context, s1, s2, s3, s4, s5);
    postProcess(context);
}

void TFxCircleScreen::setDefaultValues() { setScreenDefaults(*this, "circleScreen", {50, 50, 10, 0}); }

void TFxCircleScreen::applyFxToContext(CGContext* context)
{
    CIRCLESCREENCTX_CIRCLESCREENFX(context, s1, s2, s3, s4);
    postProcess(context);
}

void TFxHatchScreen::setDefaultValues() { setScreenDefaults(*this, "hatchScreen", {50, 50, 10, 0, 70}); }

void TFxHatchScreen::applyFxToContext(CGContext* context)
{
    HATCHSCREENCTX_HATCHSCREENFX(context, s1, s2, s3, s4, s5);
    postProcess(context);
}

void TFxLineScreen::setDefaultValues() { setScreenDefaults(*this, "lineScreen", {50, 50, 10, 0, 70}); }

void TFxLineScreen::applyFxToContext(CGContext* context)
{
    LINESCREENCTX_LINESCREENFX(context, s1, s2, s3, s4, s5);
    postProcess(context);
}
