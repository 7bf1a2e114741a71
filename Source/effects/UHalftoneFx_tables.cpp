// The panels and archive classes of the UHalftoneFx effect types.

#include "effects/FxArchiveClasses.h"
#include "effects/FxPanelBuilder.h"
#include "effects/UHalftoneFx.h"

// Describes the five halftone and screen effects twice: as panel rows of key, title and slider
// labels, and as a table pairing class names with the loaders that rebuild them from an archive.
// Both tables are built on first use and handed out by reference, so later calls share one copy.
const QList<FxPanelRow>& fxHalftonePanelRows()
{
    const auto labels = [](std::initializer_list<const char*> words) {
        QStringList list;
        for (const char* word : words)
            list << QString::fromLatin1(word);
        return list;
    };
    // The Circle Screen labels follow a to d of CIRCLESCREENCTX_CIRCLESCREENFX in order; rings
    // look the same at any turn, so they have no Angle.
    static const QList<FxPanelRow> rows{
        {QStringLiteral("fxHalftoneCYMK"), QStringLiteral("CMYK Halftone"),
         labels({"Width", "Angle", "Sharpness", "GCR", "UCR"})},
        {QStringLiteral("fxDotScreen"), QStringLiteral("Dot Screen"),
         labels({"Center X", "Center Y", "Width", "Angle", "Sharpness"})},
        {QStringLiteral("fxCircleScreen"), QStringLiteral("Circle Screen"),
         labels({"Center X", "Center Y", "Width", "Sharpness"})},
        {QStringLiteral("fxHatchScreen"), QStringLiteral("Hatch Screen"),
         labels({"Center X", "Center Y", "Width", "Angle", "Sharpness"})},
        {QStringLiteral("fxLineScreen"), QStringLiteral("Line Screen"),
         labels({"Center X", "Center Y", "Width", "Angle", "Sharpness"})},
    };
    return rows;
}

const NSKeyedUnarchiver::AllowedClasses& fxHalftoneArchiveClasses()
{
    // Each name goes with the loader instantiated for that same class; a mismatched pair would
    // build the wrong type.
    static const NSKeyedUnarchiver::AllowedClasses classes{
        {QStringLiteral("TFxHalftoneCYMK"), &TFxGeneric::initWithCoder<TFxHalftoneCYMK>},
        {QStringLiteral("TFxDotScreen"), &TFxGeneric::initWithCoder<TFxDotScreen>},
        {QStringLiteral("TFxCircleScreen"), &TFxGeneric::initWithCoder<TFxCircleScreen>},
        {QStringLiteral("TFxHatchScreen"), &TFxGeneric::initWithCoder<TFxHatchScreen>},
        {QStringLiteral("TFxLineScreen"), &TFxGeneric::initWithCoder<TFxLineScreen>},
    };
    return classes;
}
