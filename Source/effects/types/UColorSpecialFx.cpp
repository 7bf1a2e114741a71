#include "effects/types/UColorSpecialFx.h"

#include "effects/kernels/brtMagnifyCtx.h"
#include "effects/kernels/brtPointCtx.h"
#include "effects/kernels/bwPlusOneCtx.h"
#include "effects/kernels/colorMagnifyCtx.h"
#include "effects/kernels/colorPointCtx.h"
#include "effects/kernels/coloredFilterCtx.h"
#include "effects/kernels/darkenBrightenCtx.h"
#include "effects/kernels/embossCtx.h"
#include "effects/kernels/hardContrastCtx.h"
#include "effects/kernels/invertCtx.h"
#include "effects/kernels/monochromeCtx.h"
#include "effects/kernels/posterizeCtx.h"
#include "effects/kernels/relightCtx.h"
#include "effects/kernels/sepiaCtx.h"
#include "effects/kernels/shiftChannelCtx.h"
#include "effects/kernels/shiftColorCtx.h"
#include "effects/kernels/skinToneCtx.h"
#include "effects/kernels/twoTonesCtx.h"

namespace {

// A colour's red, green and blue as the kernels take them (black for no colour).
struct KernelRgb {
    float r = 0, g = 0, b = 0;
};

KernelRgb rgbOf(const NSColorRef& colour)
{
    if (!colour)
        return {};
    return {float(colour->redComponent()), float(colour->greenComponent()), float(colour->blueComponent())};
}

} // namespace

void TFxBwPlusOne::applyFxToContext(CGContext* context)
{
    const KernelRgb key = rgbOf(color1);
    BWPLUSONECTX_BWPLUSONEFX(context, s1, key.r, key.g, key.b);
    postProcess(context);
}

void TFxColoredFilter::applyFxToContext(CGContext* context)
{
    const KernelRgb wash = rgbOf(color1);
    COLOREDFILTERCTX_COLOREDFILTERFX(context, wash.r, wash.g, wash.b, s1 / 100);
    postProcess(context);
}

void TFxDarkenBrighten::applyFxToContext(CGContext* context)
{
    DARKENBRIGHTENCTX_DARKENBRIGHTENFX(context, s1, s2);
    postProcess(context);
}

void TFxTwoTones::applyFxToContext(CGContext* context)
{
    const KernelRgb dark = rgbOf(color1), light = rgbOf(color2);
    TWOTONESCTX_TWOTONESFX(context, dark.r, dark.g, dark.b, light.r, light.g, light.b);
    postProcess(context);
}

void TFxHardContrast::applyFxToContext(CGContext* context)
{
    // Colour 2 is the light colour, colour 1 the dark one.
    const KernelRgb light = rgbOf(color2), dark = rgbOf(color1);
    HARDCONTRASTCTX_HARDCONTRASTFX(context, s1, s2, light.r, light.g, light.b, dark.r, dark.g, dark.b);
    postProcess(context);
}

void TFxInvert::applyFxToContext(CGContext* context)
{
    INVERTCTX_INVERTFX(context);
    postProcess(context);
}

void TFxMonochrome::applyFxToContext(CGContext* context)
{
    const KernelRgb tint = rgbOf(color1);
    MONOCHROMECTX_MONOCHROMEFX(context, s1, tint.r, tint.g, tint.b);
    postProcess(context);
}

void TFxPosterize::applyFxToContext(CGContext* context)
{
    POSTERIZECTX_POSTERIZEFX(context, s1);
    postProcess(context);
}

void TFxSepia::applyFxToContext(CGContext* context)
{
    SEPIACTX_SEPIAFX(context, s1);
    postProcess(context);
}

void TFxShiftChannel::applyFxToContext(CGContext* context)
{
    SHIFTCHANNELCTX_SHIFTCHANNELFX(context, s1, s2, s3);
    postProcess(context);
}

void TFxShiftColor::applyFxToContext(CGContext* context)
{
    SHIFTCOLORCTX_SHIFTCOLORFX(context, s1);
    postProcess(context);
}

// ---- the tonal kernels

void TFxRelight::applyFxToContext(CGContext* context)
{
    RELIGHTCTX_RELIGHTFX(context, s1, s2);
    postProcess(context);
}

void TFxBrtMagnify::applyFxToContext(CGContext* context)
{
    BRTMAGNIFYCTX_BRTMAGNIFYFX(context, s1, s2);
    postProcess(context);
}

void TFxColorMagnify::applyFxToContext(CGContext* context)
{
    COLORMAGNIFYCTX_COLORMAGNIFYFX(context, s1, s2, s3, s4, s5, s6);
    postProcess(context);
}

void TFxBrtPoint::applyFxToContext(CGContext* context)
{
    BRTPOINTCTX_BRTPOINTFX(context, s1, s2);
    postProcess(context);
}

void TFxColorPoint::applyFxToContext(CGContext* context)
{
    COLORPOINTCTX_COLORPOINTFX(context, s1, s2, s3, s4, s5, s6);
    postProcess(context);
}

void TFxEmboss::applyFxToContext(CGContext* context)
{
    EMBOSSCTX_EMBOSSFX(context, s1);
    postProcess(context);
}

void TFxSkinTone::applyFxToContext(CGContext* context)
{
    const KernelRgb key = rgbOf(color1);
    SKINTONECTX_SKINTONEFX(context, s1, key.r, key.g, key.b);
    postProcess(context);
}
