// The registry rows of the UStylizeFx effect types: menu position
// and add action, panel (interface file, title, slider labels, colour wells,
// own controls), defaults (product word, s1 …, colours, size dependence).

#include "effects/kernels/CIpixellateCtx.h"
#include "effects/kernels/comicCtx.h"
#include "effects/kernels/crystallizeCtx.h"
#include "effects/kernels/dampenCtx.h"
#include "effects/kernels/edgeColorCtx.h"
#include "effects/kernels/glowCtx.h"
#include "effects/kernels/hexagonsCtx.h"
#include "effects/kernels/lithographCtx.h"
#include "effects/kernels/pixellateCtx.h"
#include "effects/kernels/pointillizeCtx.h"
#include "effects/kernels/rainbowCtx.h"
#include "effects/stack/FxRegistry.h"
#include "effects/types/UStylizeFx.h"

namespace {

// About 0.196 on the 0 to 1 scale of the colour components, a dark grey used for all three
// components of the pencil's default line colour.
constexpr CGFloat kPencilGrey = 50.0 / 255.0;

} // namespace

// Each row ties one class to its number, action name, panel and defaults. The list of default
// values has one entry per slider label, in the same order: Lithograph has five labels and the
// five values 50, 50, 25, 28, 50. The number after the labels is the count of colour wells and
// equals the count of default colours. The order of those colours matters, because colourOr
// fetches them by index: for Pencil, 0 is the paper and 1 the line.
QList<FxTypeRow> fxStylizeTypes()
{
    // The rows without a sliderKernel are Edge Detect, Pencil and Wood Cut, whose classes override
    // applyFxToContext to pass colours as well; a new row needs one or the other to draw anything
    // of its own. The numbers run from 39 to 55 without a gap and equal the one-based place of the
    // same action in kAddActions: addComicFx is 39th there and addWoodCutFx 55th. Adding or moving
    // a type therefore means changing both lists together, with the action spelled alike, since
    // performAddAction finds the row by that text.
    return withFamily<FxTypeRow>(
        "Stylize",
        {
            fxType<TFxComic>(39, "addComicFx", {"fxComic", "Comic"}, {"comic"}, sliderKernel<COMICCTX_COMICFX>),
            fxType<TFxCrystallize>(40, "addCrystallizeFx", {"fxCrystallize", "Crystallize", {"Across", "Up", "Radius"}},
                                   {"crystallize", {50, 50, 25}, {}, kSizeDependent},
                                   sliderKernel<CRYSTALLIZECTX_CRYSTALLIZEFX>),
            fxType<TFxDampen>(41, "addDampenFx", {"fxDampen", "Dampen", {"Radius", "Intensity"}}, {"dampen", {30, 30}},
                              sliderKernel<DAMPENCTX_DAMPENFX>),
            fxType<TFxEdgeDetect>(42, "addEdgeDetectFx", {"fxEdgeDetect", "Edge Detect", {"Threshold", "Keep"}, 1},
                                  {"edgeDetect", {17, 50}, {kOpaqueWhite}, kSizeDependent}),
            fxType<TFxEdgeColor>(43, "addEdgeColorFx", {"fxEdgeColor", "Edge Color", {"Intensity"}},
                                 {"edgeColor", {30}, {}, kSizeDependent}, sliderKernel<EDGECOLORCTX_EDGECOLORFX>),
            fxType<TFxGlow>(44, "addGlowFx", {"fxGlow", "Glow", {"Radius", "Intensity"}},
                            {"glow", {0, 0}, {}, kSizeDependent}, sliderKernel<GLOWCTX_GLOWFX>),
            fxType<TFxHexagons>(45, "addHexagonFx", {"fxHexagons", "Hexagons", {"Across", "Up", "Scale"}},
                                {"hexagons", {50, 50, 30}, {}, kSizeDependent}, sliderKernel<HEXAGONSCTX_HEXAGONSFX>),
            fxType<TFxLithograph>(
                46, "addLithographFx",
                {"fxLithograph", "Lithograph", {"Noise", "Sharpness", "Edges", "Threshold", "Contrast"}},
                {"lithograph", {50, 50, 25, 28, 50}, {}, kSizeDependent}, sliderKernel<LITHOGRAPHCTX_LITHOGRAPHFX>),
            // Paper, then lines.
            fxType<TFxPencil>(
                47, "addPencilFx", {"fxPencil", "Pencil", {"Threshold", "Keep"}, 2},
                {"pencil", {39.5f, 0}, {kOpaqueWhite, {kPencilGrey, kPencilGrey, kPencilGrey}}, kSizeDependent}),
            fxType<TFxPhotoPaper>(48, "addPhotoPaperFx", {"fxPhotoPaper", "Photo Paper", {"Dissolve"}},
                                  {"photoPaper", {50}}, sliderKernel<RAINBOWCTX_PHOTOPAPERFX>),
            fxType<TFxQuickSilver>(49, "addQuickSilverFx", {"fxQuickSilver", "Quick Silver", {"Dissolve", "Offset"}},
                                   {"quickSilver", {50, 50}}, sliderKernel<RAINBOWCTX_QUICKSILVERFX>),
            fxType<TFxQuickGold>(50, "addQuickGoldFx", {"fxQuickGold", "Quick Gold", {"Dissolve", "Offset"}},
                                 {"quickGold", {50, 50}}, sliderKernel<RAINBOWCTX_QUICKGOLDFX>),
            fxType<TFxFunky>(51, "addFunkyFx", {"fxFunky", "Funky", {"Dissolve", "Offset"}}, {"funky", {50, 50}},
                             sliderKernel<RAINBOWCTX_FUNKYFX>),
            fxType<TFxPixellate>(52, "addPixellateFx", {"fxPixellate", "Pixellate", {"Width", "Height", "Keep"}},
                                 {"pixellate", {50, 50, 0}}, sliderKernel<PIXELLATECTX_PIXELLATEFX>),
            fxType<TFxCIPixellate>(
                53, "addCIPixellateFx", {"fxCIPixellate", "Square Pixellate", {"Across", "Up", "Scale"}},
                {"ciPpixellate", {50, 50, 30}, {}, kSizeDependent}, sliderKernel<CIPIXELLATECTX_CIPIXELLATEFX>),
            fxType<TFxPointillize>(54, "addPointillizeFx", {"fxPointillize", "Pointillize", {"Across", "Up", "Radius"}},
                                   {"pointillize", {50, 50, 30}, {}, kSizeDependent},
                                   sliderKernel<POINTILLIZECTX_POINTILLIZEFX>),
            fxType<TFxWoodCut>(55, "addWoodCutFx", {"fxWoodCut", "Wood Cut", {"Thickness"}, 1},
                               {"woodCut", {20}, {kOpaqueBlack}, kSizeDependent}),
        });
}
