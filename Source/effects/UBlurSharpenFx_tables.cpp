// The panels and archive classes of the UBlurSharpenFx effect types.

#include "effects/FxArchiveClasses.h"
#include "effects/FxPanelBuilder.h"
#include "effects/UBlurSharpenFx.h"

// A row gives the panel's key, its title and its labels in order; Motion Blur, for example, has
// Length and then Angle. Rows differ in how many labels they carry, here from one to three.
const QList<FxPanelRow>& fxBlurSharpenPanelRows()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<FxPanelRow> rows{
        {QStringLiteral("fxGaussBlur"), QStringLiteral("Gaussian Blur"),
         {QStringLiteral("Radius")}},
        {QStringLiteral("fxMotionBlur"), QStringLiteral("Motion Blur"),
         {QStringLiteral("Length"), QStringLiteral("Angle")}},
        {QStringLiteral("fxZoomBlur"), QStringLiteral("Zoom Blur"),
         {QStringLiteral("Across"), QStringLiteral("Down"), QStringLiteral("Amount")}},
        {QStringLiteral("fxNoiseReduce"), QStringLiteral("Noise Reduction"),
         {QStringLiteral("Noise"), QStringLiteral("Sharpness")}},
        {QStringLiteral("fxLuminanceSharpen"), QStringLiteral("Sharpen Luminance"),
         {QStringLiteral("Sharpness")}},
        {QStringLiteral("fxUnsharpenMask"), QStringLiteral("Unsharp Mask"),
         {QStringLiteral("Radius"), QStringLiteral("Intensity")}},
    };
    return rows;
}

// The string and the template argument of a row must name the same type, or an archive would be
// read back as a different effect.
const NSKeyedUnarchiver::AllowedClasses& fxBlurSharpenArchiveClasses()
{
    // Archives carry these strings, so a changed key no longer matches archives that hold the old
    // name.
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
