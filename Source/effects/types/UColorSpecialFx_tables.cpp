// The registry rows of the UColorSpecialFx effect types: menu position
// and add action, panel (interface file, title, slider labels, colour wells,
// own controls), defaults (product word, s1 …, colours, size dependence).

#include "effects/kernels/brtMagnifyCtx.h"
#include "effects/kernels/brtPointCtx.h"
#include "effects/kernels/colorMagnifyCtx.h"
#include "effects/kernels/colorPointCtx.h"
#include "effects/kernels/darkenBrightenCtx.h"
#include "effects/kernels/embossCtx.h"
#include "effects/kernels/invertCtx.h"
#include "effects/kernels/posterizeCtx.h"
#include "effects/kernels/relightCtx.h"
#include "effects/kernels/sepiaCtx.h"
#include "effects/kernels/shiftChannelCtx.h"
#include "effects/kernels/shiftColorCtx.h"
#include "effects/stack/FxRegistry.h"
#include "effects/types/UColorSpecialFx.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace {

// Shared by Brightness Magnify and Brightness Point: Level is s1 and Strength s2. The rows differ
// in where they start, at 50 and 30 against 15 and 30.
const QStringList kLevelStrength{"Level", "Strength"};
// Level and strength alternate channel by channel, and the defaults must follow the same order: in
// Color Magnify's 50, 30, 50, 30, 50, 30 the third number is the green level and the fourth the
// green strength. Color Point uses the same labels with zeros.
const QStringList kChannelLevelStrength{"Red Level",      "Red Strength", "Green Level",
                                        "Green Strength", "Blue Level",   "Blue Strength"};
// Depth is s1 and the angle s2, as TFxShadedMaterial::applyFxToContext reads them. The defaults 50
// and 0 therefore mean a depth of 50 with the material unturned; swapping the labels would name
// each slider after the other's effect.
const QStringList kDepthTurn{"Depth", "Light Angle"};

} // namespace

// Static because the registry row passes it as a plain function that gets the panel and no effect
// object. It can therefore build the control but not fill it from an effect's state; completeInit
// does that later.
void TFxShadedMaterial::addMaterialMenu(QVBoxLayout* panel)
{
    // While the menu is empty its current index is -1, which makes chooseMaterial fall back on the
    // name in chosenMatrial.
    auto* menu = new QComboBox;
    // viewDidLoad looks for the outlet under this exact name; without a match theShader stays null
    // and the menu has no effect.
    menu->setObjectName(QStringLiteral("theShader"));
    panel->addWidget(menu);
}

// Rows that end in sliderKernel need nothing but their sliders. The seven without one, which are
// the six with colour wells and Shaded Material, draw in their class's applyFxToContext, because
// they pass colours or a material image. A new row of that kind needs such an override as well.
QList<FxTypeRow> fxColorSpecialTypes()
{
    // Default colours are listed in well order and written as fractions of 1. For Two Tones the
    // first, blue, is the dark tone and the second, red, the light one; Hard Contrast likewise
    // lists black, then white. Skin Tone divides by 255, so 194, 128, 100 becomes about 0.76,
    // 0.50, 0.39.
    return withFamily<FxTypeRow>(
        "Special Color",
        {
            fxType<TFxBwPlusOne>(10, "addBwPlusOneFx", {"fxBwPlusOne", "B&W Plus One Color", {"Tolerance"}, 1},
                                 {"bwPlusOne", {}, {kOpaqueWhite}}),
            fxType<TFxColoredFilter>(11, "addColoredFilterFx", {"fxColoredFilter", "Colored Filter", {"Opacity"}, 1},
                                     {"coloredFilter", {15}, {kOpaqueWhite}}),
            fxType<TFxDarkenBrighten>(12, "addDarkenBrightenFx",
                                      {"fxDarkenBrighten", "Darken / Brighten", {"Gain", "Offset"}},
                                      {"darkenBrighten", {50, 50}}, sliderKernel<DARKENBRIGHTENCTX_DARKENBRIGHTENFX>),
            fxType<TFxTwoTones>(13, "addTwoTonesFx", {"fxTwoTones", "Two Tones", {}, 2},
                                {"twoTones", {}, {{0, 0, 1}, {1, 0, 0}}}),
            fxType<TFxHardContrast>(14, "addHardContrastFx",
                                    {"fxHardContrast", "Hard Contrast", {"Threshold", "Keep"}, 2},
                                    {"hardContrast", {50, 50}, {kOpaqueBlack, kOpaqueWhite}}),
            fxType<TFxInvert>(15, "addInvertFx", {"fxInvert", "Invert"}, {"invert"}, sliderKernel<INVERTCTX_INVERTFX>),
            fxType<TFxMonochrome>(16, "addMonochromeFx", {"fxMonochrome", "Monochrome", {"Intensity"}, 1},
                                  {"monochrome", {50}, {kOpaqueWhite}}),
            fxType<TFxPosterize>(17, "addPosterizeFx", {"fxPosterize", "Posterize", {"Levels"}}, {"posterize", {0}},
                                 sliderKernel<POSTERIZECTX_POSTERIZEFX>),
            fxType<TFxSepia>(18, "addSepiaFx", {"fxSepia", "Sepia", {"Intensity"}}, {"sepia", {0}},
                             sliderKernel<SEPIACTX_SEPIAFX>),
            fxType<TFxShiftChannel>(19, "addShiftChannelFx",
                                    {"fxShiftChannel", "Shift Channels", {"Red", "Green", "Blue"}},
                                    {"shiftChannel", {0, 0, 0}}, sliderKernel<SHIFTCHANNELCTX_SHIFTCHANNELFX>),
            fxType<TFxShiftColor>(20, "addShiftColorFx", {"fxShiftColor", "Shift Color", {"Shift"}},
                                  {"shiftColor", {0}}, sliderKernel<SHIFTCOLORCTX_SHIFTCOLORFX>),
            fxType<TFxRelight>(21, "addRelightFx", {"fxRelight", "Relight", {"Light", "Strength"}},
                               {"relight", {35.7f, 50}}, sliderKernel<RELIGHTCTX_RELIGHTFX>),
            fxType<TFxBrtMagnify>(22, "addBrtMagnifyFx", {"fxBrtMagnify", "Brightness Magnify", kLevelStrength},
                                  {"brightnessMagnify", {50, 30}}, sliderKernel<BRTMAGNIFYCTX_BRTMAGNIFYFX>),
            fxType<TFxColorMagnify>(23, "addColorMagnifyFx", {"fxColorMagnify", "Color Magnify", kChannelLevelStrength},
                                    {"colorMagnify", {50, 30, 50, 30, 50, 30}},
                                    sliderKernel<COLORMAGNIFYCTX_COLORMAGNIFYFX>),
            fxType<TFxBrtPoint>(24, "addBrtPointFx", {"fxBrtPoint", "Brightness Point", kLevelStrength},
                                {"brightnessPoint", {15, 30}}, sliderKernel<BRTPOINTCTX_BRTPOINTFX>),
            fxType<TFxColorPoint>(25, "addColorPointFx", {"fxColorPoint", "Color Point", kChannelLevelStrength},
                                  {"colorPoint", {0, 0, 0, 0, 0, 0}}, sliderKernel<COLORPOINTCTX_COLORPOINTFX>),
            fxType<TFxShadedMaterial>(
                26, "addShadedMaterialFx",
                {"fxShadedMaterial", "Shaded Material", kDepthTurn, 0, TFxShadedMaterial::addMaterialMenu},
                {"shadedMaterial", {50, 0}}),
            fxType<TFxEmboss>(27, "addEmbossFx", {"fxEmboss", "Emboss", {"Radius"}}, {"emboss", {15}},
                              sliderKernel<EMBOSSCTX_EMBOSSFX>),
            // The kernel ignores s1, so the panel offers only the key colour.
            fxType<TFxSkinTone>(28, "addSkinToneFx", {"fxSkinTone", "Skin Tone", {}, 1},
                                {"skinTone", {50}, {{194 / 255.0, 128 / 255.0, 100 / 255.0}}}),
        });
}
