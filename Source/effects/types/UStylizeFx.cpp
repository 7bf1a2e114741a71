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
#include "platform/appkit/NSColorWell.h"

#include <initializer_list>

namespace {

// The product word, then s1, s2, … in order.
void setDefaults(TFxGeneric& fx, const char* product, bool sizeDependent, std::initializer_list<float> values)
{
    fx.myProductname = QString::fromLatin1(product);
    fx.setDefaultSliders(values);
    fx.isSizeDependent = sizeDependent;
}

// An archive without the colour leaves it nil; the type's default colour stands in.
NSColorRef colourOr(const NSColorRef& colour, CGFloat red, CGFloat green, CGFloat blue)
{
    return colour ? colour : NSColor::colorWithDeviceRed(red, green, blue, 1);
}

constexpr CGFloat pencilGrey = 50.0 / 255.0;

} // namespace

void TFxComic::setDefaultValues() { setDefaults(*this, "comic", false, {}); }

void TFxComic::applyFxToContext(CGContext* context)
{
    COMICCTX_COMICFX(context);
    postProcess(context);
}

void TFxCrystallize::setDefaultValues() { setDefaults(*this, "crystallize", true, {50, 50, 25}); }

void TFxCrystallize::applyFxToContext(CGContext* context)
{
    CRYSTALLIZECTX_CRYSTALLIZEFX(context, s1, s2, s3);
    postProcess(context);
}

void TFxDampen::setDefaultValues() { setDefaults(*this, "dampen", false, {30, 30}); }

void TFxDampen::applyFxToContext(CGContext* context)
{
    DAMPENCTX_DAMPENFX(context, s1, s2);
    postProcess(context);
}

void TFxEdgeDetect::setDefaultValues()
{
    setDefaults(*this, "edgeDetect", true, {17, 50});
    setDefaultColor(color1, color1Well, 1, 1, 1);
}

void TFxEdgeDetect::applyFxToContext(CGContext* context)
{
    // The second colour is unused while the others are left as they are.
    const NSColorRef edge = colourOr(color1, 1, 1, 1);
    EDGEDETECTCTX_EDGEDETECTFX(context, false, s1, s2, edge->redComponent(), edge->greenComponent(),
                               edge->blueComponent(), 0, 0, 0);
    postProcess(context);
}

void TFxEdgeColor::setDefaultValues() { setDefaults(*this, "edgeColor", true, {30}); }

void TFxEdgeColor::applyFxToContext(CGContext* context)
{
    EDGECOLORCTX_EDGECOLORFX(context, s1);
    postProcess(context);
}

void TFxGlow::setDefaultValues() { setDefaults(*this, "glow", true, {0, 0}); }

void TFxGlow::applyFxToContext(CGContext* context)
{
    GLOWCTX_GLOWFX(context, s1, s2);
    postProcess(context);
}

void TFxHexagons::setDefaultValues() { setDefaults(*this, "hexagons", true, {50, 50, 30}); }

void TFxHexagons::applyFxToContext(CGContext* context)
{
    HEXAGONSCTX_HEXAGONSFX(context, s1, s2, s3);
    postProcess(context);
}

void TFxLithograph::setDefaultValues() { setDefaults(*this, "lithograph", true, {50, 50, 25, 28, 50}); }

void TFxLithograph::applyFxToContext(CGContext* context)
{
    LITHOGRAPHCTX_LITHOGRAPHFX(context, s1, s2, s3, s4, s5);
    postProcess(context);
}

void TFxPencil::setDefaultValues()
{
    setDefaults(*this, "pencil", true, {39.5f, 0});
    setDefaultColor(color1, color1Well, 1, 1, 1);
    setDefaultColor(color2, color2Well, pencilGrey, pencilGrey, pencilGrey);
}

void TFxPencil::applyFxToContext(CGContext* context)
{
    const NSColorRef paper = colourOr(color1, 1, 1, 1);
    const NSColorRef line = colourOr(color2, pencilGrey, pencilGrey, pencilGrey);
    EDGEDETECTCTX_EDGEDETECTFX(context, true, s1 / 10, s2, line->redComponent(), line->greenComponent(),
                               line->blueComponent(), paper->redComponent(), paper->greenComponent(),
                               paper->blueComponent());
    postProcess(context);
}

void TFxPhotoPaper::setDefaultValues() { setDefaults(*this, "photoPaper", false, {50}); }

void TFxPhotoPaper::applyFxToContext(CGContext* context)
{
    RAINBOWCTX_PHOTOPAPERFX(context, s1);
    postProcess(context);
}

void TFxQuickSilver::setDefaultValues() { setDefaults(*this, "quickSilver", false, {50, 50}); }

void TFxQuickSilver::applyFxToContext(CGContext* context)
{
    RAINBOWCTX_QUICKSILVERFX(context, s1, s2);
    postProcess(context);
}

void TFxQuickGold::setDefaultValues() { setDefaults(*this, "quickGold", false, {50, 50}); }

void TFxQuickGold::applyFxToContext(CGContext* context)
{
    RAINBOWCTX_QUICKGOLDFX(context, s1, s2);
    postProcess(context);
}

void TFxFunky::setDefaultValues() { setDefaults(*this, "funky", false, {50, 50}); }

void TFxFunky::applyFxToContext(CGContext* context)
{
    RAINBOWCTX_FUNKYFX(context, s1, s2);
    postProcess(context);
}

void TFxPixellate::setDefaultValues() { setDefaults(*this, "pixellate", false, {50, 50, 0}); }

void TFxPixellate::applyFxToContext(CGContext* context)
{
    PIXELLATECTX_PIXELLATEFX(context, s1, s2, s3);
    postProcess(context);
}

void TFxCIPixellate::setDefaultValues() { setDefaults(*this, "ciPpixellate", true, {50, 50, 30}); }

void TFxCIPixellate::applyFxToContext(CGContext* context)
{
    CIPIXELLATECTX_CIPIXELLATEFX(context, s1, s2, s3);
    postProcess(context);
}

void TFxPointillize::setDefaultValues() { setDefaults(*this, "pointillize", true, {50, 50, 30}); }

void TFxPointillize::applyFxToContext(CGContext* context)
{
    POINTILLIZECTX_POINTILLIZEFX(context, s1, s2, s3);
    postProcess(context);
}

void TFxWoodCut::setDefaultValues()
{
    setDefaults(*this, "woodCut", true, {20});
    setDefaultColor(color1, color1Well, 0, 0, 0);
}

void TFxWoodCut::applyFxToContext(CGContext* context)
{
    const NSColorRef ground = colourOr(color1, 0, 0, 0);
    WOODCUTCTX_WOODCUTFX(context, s1, true, ground->redComponent(), ground->greenComponent(),
                         ground->blueComponent(), ground->alphaComponent());
    postProcess(context);
}
