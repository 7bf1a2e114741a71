// The registry rows of the UColorSpecialFx effect types: add action, panel
// (interface file, title, slider labels, colour wells, own controls), defaults
// (product word, s1 …, colours, size dependence).

#include "effects/stack/FxRegistry.h"
#include "effects/types/UColorSpecialFx.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace {

const QStringList kLevelStrength{"Level", "Strength"};
const QStringList kChannelLevelStrength{"Red Level",  "Red Strength", "Green Level",
                                        "Green Strength", "Blue Level", "Blue Strength"};
const QStringList kDepthTurn{"Depth", "Light Angle"};

} // namespace

void TFxShadedMaterial::addMaterialMenu(QVBoxLayout* panel)
{
    auto* menu = new QComboBox;
    menu->setObjectName(QStringLiteral("theShader"));
    panel->addWidget(menu);
}

QList<FxTypeRow> fxColorSpecialTypes()
{
    return withFamily<TFxGeneric>(
        "Special Color",
        {
            fxType<TFxBwPlusOne>("addBwPlusOneFx", {"fxBwPlusOne", "B&W Plus One Color", {"Tolerance"}, 1},
                                 {"bwPlusOne", {}, {kOpaqueWhite}}),
            fxType<TFxColoredFilter>("addColoredFilterFx", {"fxColoredFilter", "Colored Filter", {"Opacity"}, 1},
                                     {"coloredFilter", {15}, {kOpaqueWhite}}),
            fxType<TFxDarkenBrighten>("addDarkenBrightenFx",
                                      {"fxDarkenBrighten", "Darken / Brighten", {"Gain", "Offset"}},
                                      {"darkenBrighten", {50, 50}}),
            fxType<TFxTwoTones>("addTwoTonesFx", {"fxTwoTones", "Two Tones", {}, 2},
                                {"twoTones", {}, {{0, 0, 1}, {1, 0, 0}}}),
            fxType<TFxHardContrast>("addHardContrastFx", {"fxHardContrast", "Hard Contrast", {"Threshold", "Keep"}, 2},
                                    {"hardContrast", {50, 50}, {kOpaqueBlack, kOpaqueWhite}}),
            fxType<TFxInvert>("addInvertFx", {"fxInvert", "Invert"}, {"invert"}),
            fxType<TFxMonochrome>("addMonochromeFx", {"fxMonochrome", "Monochrome", {"Intensity"}, 1},
                                  {"monochrome", {50}, {kOpaqueWhite}}),
            fxType<TFxPosterize>("addPosterizeFx", {"fxPosterize", "Posterize", {"Levels"}}, {"posterize", {0}}),
            fxType<TFxSepia>("addSepiaFx", {"fxSepia", "Sepia", {"Intensity"}}, {"sepia", {0}}),
            fxType<TFxShiftChannel>("addShiftChannelFx", {"fxShiftChannel", "Shift Channels", {"Red", "Green", "Blue"}},
                                    {"shiftChannel", {0, 0, 0}}),
            fxType<TFxShiftColor>("addShiftColorFx", {"fxShiftColor", "Shift Color", {"Shift"}}, {"shiftColor", {0}}),
            fxType<TFxRelight>("addRelightFx", {"fxRelight", "Relight", {"Light", "Strength"}},
                               {"relight", {35.7f, 50}}),
            fxType<TFxBrtMagnify>("addBrtMagnifyFx", {"fxBrtMagnify", "Brightness Magnify", kLevelStrength},
                                  {"brightnessMagnify", {50, 30}}),
            fxType<TFxColorMagnify>("addColorMagnifyFx", {"fxColorMagnify", "Color Magnify", kChannelLevelStrength},
                                    {"colorMagnify", {50, 30, 50, 30, 50, 30}}),
            fxType<TFxBrtPoint>("addBrtPointFx", {"fxBrtPoint", "Brightness Point", kLevelStrength},
                                {"brightnessPoint", {15, 30}}),
            fxType<TFxColorPoint>("addColorPointFx", {"fxColorPoint", "Color Point", kChannelLevelStrength},
                                  {"colorPoint", {0, 0, 0, 0, 0, 0}}),
            fxType<TFxShadedMaterial>(
                "addShadedMaterialFx",
                {"fxShadedMaterial", "Shaded Material", kDepthTurn, 0, TFxShadedMaterial::addMaterialMenu},
                {"shadedMaterial", {50, 0}}),
            fxType<TFxEmboss>("addEmbossFx", {"fxEmboss", "Emboss", {"Radius"}}, {"emboss", {15}}),
            // The kernel ignores s1, so the panel offers only the key colour.
            fxType<TFxSkinTone>("addSkinToneFx", {"fxSkinTone", "Skin Tone", {}, 1},
                                {"skinTone", {50}, {{194 / 255.0, 128 / 255.0, 100 / 255.0}}}),
        });
}
