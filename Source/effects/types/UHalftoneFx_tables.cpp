// The panels and archive classes of the UHalftoneFx effect types.

#include "effects/stack/FxArchiveClasses.h"
#include "effects/stack/FxPanelBuilder.h"
#include "effects/types/UHalftoneFx.h"

const QList<FxPanelRow>& fxHalftonePanelRows()
{
    static const QList<FxPanelRow> rows{
        {QStringLiteral("fxHalftoneCYMK"), QStringLiteral("CMYK Halftone"),
         fxSliderLabels({"Width", "Angle", "Sharpness", "GCR", "UCR"})},
        {QStringLiteral("fxDotScreen"), QStringLiteral("Dot Screen"),
         fxSliderLabels({"Across", "Up", "Width", "Angle", "Sharpness"})},
        {QStringLiteral("fxCircleScreen"), QStringLiteral("Circle Screen"),
         fxSliderLabels({"Across", "Up", "Width", "Sharpness"})},
        {QStringLiteral("fxHatchScreen"), QStringLiteral("Hatch Screen"),
         fxSliderLabels({"Across", "Up", "Width", "Angle", "Sharpness"})},
        {QStringLiteral("fxLineScreen"), QStringLiteral("Line Screen"),
         fxSliderLabels({"Across", "Up", "Width", "Angle", "Sharpness"})},
    };
    return rows;
}

const NSKeyedUnarchiver::AllowedClasses& fxHalftoneArchiveClasses()
{
    static const NSKeyedUnarchiver::AllowedClasses classes{
        {QStringLiteral("TFxHalftoneCYMK"), &TFxGeneric::initWithCoder<TFxHalftoneCYMK>},
        {QStringLiteral("TFxDotScreen"), &TFxGeneric::initWithCoder<TFxDotScreen>},
        {QStringLiteral("TFxCircleScreen"), &TFxGeneric::initWithCoder<TFxCircleScreen>},
        {QStringLiteral("TFxHatchScreen"), &TFxGeneric::initWithCoder<TFxHatchScreen>},
        {QStringLiteral("TFxLineScreen"), &TFxGeneric::initWithCoder<TFxLineScreen>},
    };
    return classes;
}
