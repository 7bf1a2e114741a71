// The panels and archive classes of the UColorSpecialFx effect types.

#include "effects/stack/FxArchiveClasses.h"
#include "effects/stack/FxPanelBuilder.h"
#include "effects/types/UColorSpecialFx.h"

namespace {

const QStringList kLevelStrength{QStringLiteral("Level"), QStringLiteral("Strength")};
const QStringList kChannelLevelStrength{QStringLiteral("Red Level"),   QStringLiteral("Red Strength"),
                                        QStringLiteral("Green Level"), QStringLiteral("Green Strength"),
                                        QStringLiteral("Blue Level"),  QStringLiteral("Blue Strength")};

} // namespace

const QList<FxPanelRow>& fxColorSpecialPanelRows()
{
    static const QList<FxPanelRow> rows{
        {QStringLiteral("fxBwPlusOne"), QStringLiteral("B&W Plus One Color"), {QStringLiteral("Tolerance")}, 1},
        {QStringLiteral("fxColoredFilter"), QStringLiteral("Colored Filter"), {QStringLiteral("Opacity")}, 1},
        {QStringLiteral("fxDarkenBrighten"), QStringLiteral("Darken / Brighten"),
         {QStringLiteral("Gain"), QStringLiteral("Offset")}},
        {QStringLiteral("fxTwoTones"), QStringLiteral("Two Tones"), {}, 2},
        {QStringLiteral("fxHardContrast"), QStringLiteral("Hard Contrast"),
         {QStringLiteral("Threshold"), QStringLiteral("Keep")}, 2},
        {QStringLiteral("fxInvert"), QStringLiteral("Invert"), {}},
        {QStringLiteral("fxMonochrome"), QStringLiteral("Monochrome"), {QStringLiteral("Intensity")}, 1},
        {QStringLiteral("fxPosterize"), QStringLiteral("Posterize"), {QStringLiteral("Levels")}},
        {QStringLiteral("fxSepia"), QStringLiteral("Sepia"), {QStringLiteral("Intensity")}},
        {QStringLiteral("fxShiftChannel"), QStringLiteral("Shift Channels"),
         {QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")}},
        {QStringLiteral("fxShiftColor"), QStringLiteral("Shift Color"), {QStringLiteral("Shift")}},
        {QStringLiteral("fxRelight"), QStringLiteral("Relight"),
         {QStringLiteral("Light"), QStringLiteral("Strength")}},
        {QStringLiteral("fxBrtMagnify"), QStringLiteral("Brightness Magnify"), kLevelStrength},
        {QStringLiteral("fxColorMagnify"), QStringLiteral("Color Magnify"), kChannelLevelStrength},
        {QStringLiteral("fxBrtPoint"), QStringLiteral("Brightness Point"), kLevelStrength},
        {QStringLiteral("fxColorPoint"), QStringLiteral("Color Point"), kChannelLevelStrength},
        {QStringLiteral("fxEmboss"), QStringLiteral("Emboss"), {QStringLiteral("Radius")}},
        // The kernel ignores s1, so the panel offers only the key colour.
        {QStringLiteral("fxSkinTone"), QStringLiteral("Skin Tone"), {}, 1},
    };
    return rows;
}

const NSKeyedUnarchiver::AllowedClasses& fxColorSpecialArchiveClasses()
{
    static const NSKeyedUnarchiver::AllowedClasses classes{
        {QStringLiteral("TFxBwPlusOne"), &TFxGeneric::initWithCoder<TFxBwPlusOne>},
        {QStringLiteral("TFxColoredFilter"), &TFxGeneric::initWithCoder<TFxColoredFilter>},
        {QStringLiteral("TFxDarkenBrighten"), &TFxGeneric::initWithCoder<TFxDarkenBrighten>},
        {QStringLiteral("TFxTwoTones"), &TFxGeneric::initWithCoder<TFxTwoTones>},
        {QStringLiteral("TFxHardContrast"), &TFxGeneric::initWithCoder<TFxHardContrast>},
        {QStringLiteral("TFxInvert"), &TFxGeneric::initWithCoder<TFxInvert>},
        {QStringLiteral("TFxMonochrome"), &TFxGeneric::initWithCoder<TFxMonochrome>},
        {QStringLiteral("TFxPosterize"), &TFxGeneric::initWithCoder<TFxPosterize>},
        {QStringLiteral("TFxSepia"), &TFxGeneric::initWithCoder<TFxSepia>},
        {QStringLiteral("TFxShiftChannel"), &TFxGeneric::initWithCoder<TFxShiftChannel>},
        {QStringLiteral("TFxShiftColor"), &TFxGeneric::initWithCoder<TFxShiftColor>},
        {QStringLiteral("TFxRelight"), &TFxGeneric::initWithCoder<TFxRelight>},
        {QStringLiteral("TFxBrtMagnify"), &TFxGeneric::initWithCoder<TFxBrtMagnify>},
        {QStringLiteral("TFxColorMagnify"), &TFxGeneric::initWithCoder<TFxColorMagnify>},
        {QStringLiteral("TFxBrtPoint"), &TFxGeneric::initWithCoder<TFxBrtPoint>},
        {QStringLiteral("TFxColorPoint"), &TFxGeneric::initWithCoder<TFxColorPoint>},
        {QStringLiteral("TFxEmboss"), &TFxGeneric::initWithCoder<TFxEmboss>},
        {QStringLiteral("TFxSkinTone"), &TFxGeneric::initWithCoder<TFxSkinTone>},
    };
    return classes;
}
