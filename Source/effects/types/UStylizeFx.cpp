#include "effects/types/UStylizeFx.h"

#include "effects/kernels/CIpixellateCtx.h"
#include "effects/kernels/comicCtx.h"
#include "effects/kernels/crystallizeCtx.h"
#include "effects/kernels/dampenCtx.h"
#include "effects/kernels/edgeColorCtx.h"
#include "effects/kernels/edgeDetectCtx.h"
#include "effects/kernels/glowCtx.h"
#include "effects/kernels/hexagonsCtx.h"
#include "effects/kernels/lithographCtx.h"
#include "effects/kernels/pixellateCtx.h"
#include "effects/kernels/pointillizeCtx.h"
#include "effects/kernels/rainbowCtx.h"
#include "effects/kernels/woodCutCtx.h"
#include "effects/stack/FxRegistry.h"

namespace {

// An archive without the colour leaves it nil; the type's default colour
// (index 0 for color1) stands in.
NSColorRef colourOr(const TFxGeneric& fx, const NSColorRef& colour, qsizetype index)
{
    if (colour)
        return colour;
    const DefaultColour standIn = fxRegistry().byClass(fx.metaObject())->defaults.colours.at(index);
    return NSColor::colorWithDeviceRed(standIn.red, standIn.green, standIn.blue, 1);
}

} // namespace

void TFxComic::applyFxToContext(CGContext* context)
{
    COMICCTX_COMICFX(context);
    postProcess(context);
}

void TFxCrystallize::applyFxToContext(CGContext* context)
{
    CRYSTALLIZECTX_CRYSTALLIZEFX(context, s1, s2, s3);
    postProcess(context);
}

void TFxDampen::applyFxToContext(CGContext* context)
{
    DAMPENCTX_DAMPENFX(context, s1, s2);
    postProcess(context);
}

void TFxEdgeDetect::applyFxToContext(CGContext* context)
{
    // The second colour is unused while the others are left as they are.
    const NSColorRef edge = colourOr(*this, color1, 0);
    EDGEDETECTCTX_EDGEDETECTFX(context, false, s1, s2, edge->redComponent(), edge->greenComponent(),
                               edge->blueComponent(), 0, 0, 0);
    postProcess(context);
}

void TFxEdgeColor::applyFxToContext(CGContext* context)
{
    EDGECOLORCTX_EDGECOLORFX(context, s1);
    postProcess(context);
}

void TFxGlow::applyFxToContext(CGContext* context)
{
    GLOWCTX_GLOWFX(context, s1, s2);
    postProcess(context);
}

void TFxHexagons::applyFxToContext(CGContext* context)
{
    HEXAGONSCTX_HEXAGONSFX(context, s1, s2, s3);
    postProcess(context);
}

void TFxLithograph::applyFxToContext(CGContext* context)
{
    LITHOGRAPHCTX_LITHOGRAPHFX(context, s1, s2, s3, s4, s5);
    postProcess(context);
}

void TFxPencil::applyFxToContext(CGContext* context)
{
    const NSColorRef paper = colourOr(*this, color1, 0);
    const NSColorRef line = colourOr(*this, color2, 1);
    EDGEDETECTCTX_EDGEDETECTFX(context, true, s1 / 10, s2, line->redComponent(), line->greenComponent(),
                               line->blueComponent(), paper->redComponent(), paper->greenComponent(),
                               paper->blueComponent());
    postProcess(context);
}

void TFxPhotoPaper::applyFxToContext(CGContext* context)
{
    RAINBOWCTX_PHOTOPAPERFX(context, s1);
    postProcess(context);
}

void TFxQuickSilver::applyFxToContext(CGContext* context)
{
    RAINBOWCTX_QUICKSILVERFX(context, s1, s2);
    postProcess(context);
}

void TFxQuickGold::applyFxToContext(CGContext* context)
{
    RAINBOWCTX_QUICKGOLDFX(context, s1, s2);
    postProcess(context);
}

void TFxFunky::applyFxToContext(CGContext* context)
{
    RAINBOWCTX_FUNKYFX(context, s1, s2);
    postProcess(context);
}

void TFxPixellate::applyFxToContext(CGContext* context)
{
    PIXELLATECTX_PIXELLATEFX(context, s1, s2, s3);
    postProcess(context);
}

void TFxCIPixellate::applyFxToContext(CGContext* context)
{
    CIPIXELLATECTX_CIPIXELLATEFX(context, s1, s2, s3);
    postProcess(context);
}

void TFxPointillize::applyFxToContext(CGContext* context)
{
    POINTILLIZECTX_POINTILLIZEFX(context, s1, s2, s3);
    postProcess(context);
}

void TFxWoodCut::applyFxToContext(CGContext* context)
{
    const NSColorRef ground = colourOr(*this, color1, 0);
    WOODCUTCTX_WOODCUTFX(context, s1, true, ground->redComponent(), ground->greenComponent(),
                         ground->blueComponent(), ground->alphaComponent());
    postProcess(context);
}
