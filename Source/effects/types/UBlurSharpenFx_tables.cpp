// The panels and archive classes of the UBlurSharpenFx effect types.

#include "effects/stack/FxArchiveClasses.h"
#include "effects/stack/FxPanelBuilder.h"
#include "effects/types/UBlurSharpenFx.h"

const QList<FxPanelRow>& fxBlurSharpenPanelRows()
{
    static const QList<FxPanelRow> rows{
        {QStringLiteral("fxGaussBlur"), QStringLiteral("Gaussian Blur"), fxSliderLabels({"Radius"})},
        {QStringLiteral("fxMotionBlur"), QStringLiteral("Motion Blur"), fxSliderLabels({"Length", "Angle"})},
        {QStringLiteral("fxZoomBlur"), QStringLiteral("Zoom Blur"), fxSliderLabels({"Across", "Down", "Amount"})},
        {QStringLiteral("fxNoiseReduce"), QStringLiteral("Noise Reduction"), fxSliderLabels({"Noise", "Sharpness"})},
        {QStringLiteral("fxLuminanceSharpen"), QStringLiteral("Sharpen Luminance"), fxSliderLabels({"Sharpness"})},
        {QStringLiteral("fxUnsharpenMask"), QStringLiteral("Unsharp Mask"), fxSliderLabels({"Radius", "Intensity"})},
    };
    return rows;
}

const NSKeyedUnarchiver::AllowedClasses& fxBlurSharpenArchiveClasses()
{
    static const NSKeyedUnarchiver::AllowedClasses classes{
        {QStringLiteral("TFxGaussBlur"), &TFxGeneric::initWithCoder<TFxGaussBlur>},
        {QStringLiteral("TFxMotionBlur"), &TFxGeneric::initWithCoder<TFxMotionBlur>},
        {QStringLiteral("TFxZoomBlur"), &TFxGeneric::initWithCoder<TFxZoomBlur>},
        {QStringLiteral("TFxNoiseReduce"), &TFxGeneric::initWithCoder<TFxNoiseReduce>},
        {QStringLiteral("TFxLuminanceSharpen"), &TFxGeneric::initWithCoder<TFxLuminanceSharpen>},
        {QStringLiteral("TFxUnsharpenMask"), &TFxGeneric::initWithCoder<TFxUnsharpenMask>},
    };
    return classes;
}
