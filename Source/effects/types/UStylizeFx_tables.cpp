// The registry rows of the UStylizeFx effect types: add action, panel
// (interface file, title, slider labels, colour wells, own controls), defaults
// (product word, s1 …, colours, size dependence).

#include "effects/stack/FxRegistry.h"
#include "effects/types/UStylizeFx.h"

namespace {

constexpr CGFloat kPencilGrey = 50.0 / 255.0;

} // namespace

QList<FxTypeRow> fxStylizeTypes()
{
    return withFamily<TFxGeneric>(
        "Stylize",
        {
            fxType<TFxComic>("addComicFx", {"fxComic", "Comic"}, {"comic"}),
            fxType<TFxCrystallize>("addCrystallizeFx", {"fxCrystallize", "Crystallize", {"Across", "Up", "Radius"}},
                                   {"crystallize", {50, 50, 25}, {}, kSizeDependent}),
            fxType<TFxDampen>("addDampenFx", {"fxDampen", "Dampen", {"Radius", "Intensity"}}, {"dampen", {30, 30}}),
            fxType<TFxEdgeDetect>("addEdgeDetectFx", {"fxEdgeDetect", "Edge Detect", {"Threshold", "Keep"}, 1},
                                  {"edgeDetect", {17, 50}, {kOpaqueWhite}, kSizeDependent}),
            fxType<TFxEdgeColor>("addEdgeColorFx", {"fxEdgeColor", "Edge Color", {"Intensity"}},
                                 {"edgeColor", {30}, {}, kSizeDependent}),
            fxType<TFxGlow>("addGlowFx", {"fxGlow", "Glow", {"Radius", "Intensity"}},
                            {"glow", {0, 0}, {}, kSizeDependent}),
            fxType<TFxHexagons>("addHexagonFx", {"fxHexagons", "Hexagons", {"Across", "Up", "Scale"}},
                                {"hexagons", {50, 50, 30}, {}, kSizeDependent}),
            fxType<TFxLithograph>(
                "addLithographFx",
                {"fxLithograph", "Lithograph", {"Noise", "Sharpness", "Edges", "Threshold", "Contrast"}},
                {"lithograph", {50, 50, 25, 28, 50}, {}, kSizeDependent}),
            // Paper, then lines.
            fxType<TFxPencil>("addPencilFx", {"fxPencil", "Pencil", {"Threshold", "Keep"}, 2},
                              {"pencil",
                               {39.5f, 0},
                               {kOpaqueWhite, {kPencilGrey, kPencilGrey, kPencilGrey}},
                               kSizeDependent}),
            fxType<TFxPhotoPaper>("addPhotoPaperFx", {"fxPhotoPaper", "Photo Paper", {"Dissolve"}},
                                  {"photoPaper", {50}}),
            fxType<TFxQuickSilver>("addQuickSilverFx", {"fxQuickSilver", "Quick Silver", {"Dissolve", "Offset"}},
                                   {"quickSilver", {50, 50}}),
            fxType<TFxQuickGold>("addQuickGoldFx", {"fxQuickGold", "Quick Gold", {"Dissolve", "Offset"}},
                                 {"quickGold", {50, 50}}),
            fxType<TFxFunky>("addFunkyFx", {"fxFunky", "Funky", {"Dissolve", "Offset"}}, {"funky", {50, 50}}),
            fxType<TFxPixellate>("addPixellateFx", {"fxPixellate", "Pixellate", {"Width", "Height", "Keep"}},
                                 {"pixellate", {50, 50, 0}}),
            fxType<TFxCIPixellate>("addCIPixellateFx", {"fxCIPixellate", "Square Pixellate", {"Across", "Up", "Scale"}},
                                   {"ciPpixellate", {50, 50, 30}, {}, kSizeDependent}),
            fxType<TFxPointillize>("addPointillizeFx", {"fxPointillize", "Pointillize", {"Across", "Up", "Radius"}},
                                   {"pointillize", {50, 50, 30}, {}, kSizeDependent}),
            fxType<TFxWoodCut>("addWoodCutFx", {"fxWoodCut", "Wood Cut", {"Thickness"}, 1},
                               {"woodCut", {20}, {kOpaqueBlack}, kSizeDependent}),
        });
}
