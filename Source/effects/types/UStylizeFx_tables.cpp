// The panels and archive classes of the UStylizeFx effect types.

#include "effects/stack/FxArchiveClasses.h"
#include "effects/stack/FxPanelBuilder.h"
#include "effects/types/UStylizeFx.h"

const QList<FxPanelRow>& fxStylizePanelRows()
{
    static const QList<FxPanelRow> rows{
        {QStringLiteral("fxComic"), QStringLiteral("Comic"), {}},
        {QStringLiteral("fxCrystallize"), QStringLiteral("Crystallize"), fxSliderLabels({"Across", "Up", "Radius"})},
        {QStringLiteral("fxDampen"), QStringLiteral("Dampen"), fxSliderLabels({"Radius", "Intensity"})},
        {QStringLiteral("fxEdgeDetect"), QStringLiteral("Edge Detect"), fxSliderLabels({"Threshold", "Keep"}), 1},
        {QStringLiteral("fxEdgeColor"), QStringLiteral("Edge Color"), fxSliderLabels({"Intensity"})},
        {QStringLiteral("fxGlow"), QStringLiteral("Glow"), fxSliderLabels({"Radius", "Intensity"})},
        {QStringLiteral("fxHexagons"), QStringLiteral("Hexagons"), fxSliderLabels({"Across", "Up", "Scale"})},
        {QStringLiteral("fxLithograph"), QStringLiteral("Lithograph"),
         fxSliderLabels({"Noise", "Sharpness", "Edges", "Threshold", "Contrast"})},
        {QStringLiteral("fxPencil"), QStringLiteral("Pencil"), fxSliderLabels({"Threshold", "Keep"}), 2},
        {QStringLiteral("fxPhotoPaper"), QStringLiteral("Photo Paper"), fxSliderLabels({"Dissolve"})},
        {QStringLiteral("fxQuickSilver"), QStringLiteral("Quick Silver"), fxSliderLabels({"Dissolve", "Offset"})},
        {QStringLiteral("fxQuickGold"), QStringLiteral("Quick Gold"), fxSliderLabels({"Dissolve", "Offset"})},
        {QStringLiteral("fxFunky"), QStringLiteral("Funky"), fxSliderLabels({"Dissolve", "Offset"})},
        {QStringLiteral("fxPixellate"), QStringLiteral("Pixellate"), fxSliderLabels({"Width", "Height", "Keep"})},
        {QStringLiteral("fxCIPixellate"), QStringLiteral("Square Pixellate"),
         fxSliderLabels({"Across", "Up", "Scale"})},
        {QStringLiteral("fxPointillize"), QStringLiteral("Pointillize"), fxSliderLabels({"Across", "Up", "Radius"})},
        {QStringLiteral("fxWoodCut"), QStringLiteral("Wood Cut"), fxSliderLabels({"Thickness"}), 1},
    };
    return rows;
}

const NSKeyedUnarchiver::AllowedClasses& fxStylizeArchiveClasses()
{
    static const NSKeyedUnarchiver::AllowedClasses classes{
        {QStringLiteral("TFxComic"), &TFxGeneric::initWithCoder<TFxComic>},
        {QStringLiteral("TFxCrystallize"), &TFxGeneric::initWithCoder<TFxCrystallize>},
        {QStringLiteral("TFxDampen"), &TFxGeneric::initWithCoder<TFxDampen>},
        {QStringLiteral("TFxEdgeDetect"), &TFxGeneric::initWithCoder<TFxEdgeDetect>},
        {QStringLiteral("TFxEdgeColor"), &TFxGeneric::initWithCoder<TFxEdgeColor>},
        {QStringLiteral("TFxGlow"), &TFxGeneric::initWithCoder<TFxGlow>},
        {QStringLiteral("TFxHexagons"), &TFxGeneric::initWithCoder<TFxHexagons>},
        {QStringLiteral("TFxLithograph"), &TFxGeneric::initWithCoder<TFxLithograph>},
        {QStringLiteral("TFxPencil"), &TFxGeneric::initWithCoder<TFxPencil>},
        {QStringLiteral("TFxPhotoPaper"), &TFxGeneric::initWithCoder<TFxPhotoPaper>},
        {QStringLiteral("TFxQuickSilver"), &TFxGeneric::initWithCoder<TFxQuickSilver>},
        {QStringLiteral("TFxQuickGold"), &TFxGeneric::initWithCoder<TFxQuickGold>},
        {QStringLiteral("TFxFunky"), &TFxGeneric::initWithCoder<TFxFunky>},
        {QStringLiteral("TFxPixellate"), &TFxGeneric::initWithCoder<TFxPixellate>},
        {QStringLiteral("TFxCIPixellate"), &TFxGeneric::initWithCoder<TFxCIPixellate>},
        {QStringLiteral("TFxPointillize"), &TFxGeneric::initWithCoder<TFxPointillize>},
        {QStringLiteral("TFxWoodCut"), &TFxGeneric::initWithCoder<TFxWoodCut>},
    };
    return classes;
}
