// The registry rows of the UCombinedFx effect types: menu position
// and add action, panel (interface file, title, slider labels, colour wells,
// own controls), defaults (product word, s1 …, colours, size dependence).

#include "effects/kernels/filmGrainCtx.h"
#include "effects/kernels/instantColorFilmCtx.h"
#include "effects/kernels/nineteen70sColorCtx.h"
#include "effects/kernels/vignetteCtx.h"
#include "effects/stack/FxRegistry.h"
#include "effects/types/UCombinedFx.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

void addGrainSwitch(QVBoxLayout* panel)
{
    auto* grain = new QCheckBox(QStringLiteral("Film Grain"));
    grain->setObjectName(QStringLiteral("useGrain"));
    panel->addWidget(grain);
}

// After the blur's strength: the sharp spot's core, size and place (down from the top).
const QStringList kSharpSpot{"Sharp Core", "Size", "Across", "Down"};

} // namespace

QList<FxTypeRow> fxCombinedTypes()
{
    return withFamily<FxTypeRow>(
        "Looks",
        {
            fxType<TFxInstantColorFilm>(72, "addInstantColorFilmFx", {"fxInstantColorFilm", "Instant Color Film"},
                                        {"instantColorFilm"}, sliderKernel<INSTANTCOLORFILMCTX_INSTANTCOLORFILMFX>),
            fxType<TFx1970sColorFilm>(73, "add1970sColorFilmFx", {"fx1970sColorFilm", "1970s Color Film"},
                                      {"1970sColorFilm"}, sliderKernel<NINETEEN70SCOLORCTX_NINETEEN70SCOLORFX>),
            fxType<TFxSculpt>(
                74, "addSulptFx",
                {"fxSculpt", "Sculpt", {"Depth", "Light Angle", "Radius"}, 0, TFxShadedMaterial::addMaterialMenu},
                {"sculpt", {50, 0, 50}}),
            fxType<TFxVogue>(75, "addVogueFx", {"fxVogue", "Vogue", {"Contrast"}}, {"vogue", {0}}),
            fxType<TFxSpongeArt>(76, "addSpongeArtFx", {"fxSpongeArt", "Sponge Art", {"Softness", "Strength"}},
                                 {"spongeArt", {80, 50}}),
            fxType<TFxColorEnhance>(77, "addColorEnhanceFx",
                                    {"fxColorEnhance", "Color Enhance", {"Radius", "Strength"}},
                                    {"colorEnhance", {50, 50}}),
            // The product word is the colour enhancement's, as the type has always stored it.
            fxType<TFxVignette>(78, "addVignetteFx", {"fxVignette", "Vignette", {"Start", "Width", "Strength"}},
                                {"colorEnhance", {26, 50, 100}}, sliderKernel<VIGNETTECTX_VIGNETTEFX>),
            fxType<TFxFilmGrain>(79, "addFilmGrainFx", {"fxFilmGrain", "Film Grain", {"Strength"}},
                                 {"filmGrain", {100}}, sliderKernel<FILMGRAINCTX_FILMGRAINFX>),
            fxType<TFxTexture>(80, "addTextureFx", {"fxTexture", "Texture", {"Strength"}}, {"texture", {100}}),
            fxType<TFxTiltShift>(81, "addTiltShiftFx",
                                 {"fxTiltShift", "Tilt-Shift", {"Angle", "Height", "Width", "Blur", "Color"}},
                                 {"tiltShift", {50, 50, 25, 80, 80}}),
            fxType<TFxLensBaby>(82, "addLensBabyFx", {"fxLensBaby", "Lens Baby", QStringList{"Blur"} + kSharpSpot},
                                {"lensBaby", {80, 50, 10, 50, 50}}),
            fxType<TFxRaceZoom>(83, "addRaceZoomFx", {"fxRaceZoom", "Race Zoom", QStringList{"Zoom"} + kSharpSpot},
                                {"raceZoom", {20, 50, 10, 50, 50}}),
            // s3 to s5 are set but not read, so the panel offers the first two only.
            fxType<TFxLomoHolga>(84, "addHolgaLomaFx", {"fxLomaHolga", "Lomo / Holga", {"Contrast", "Fade"}},
                                 {"lomoHolga", {50, 40, 10, 50, 50}}),
            fxType<TFxThermal>(85, "addThermalFx", {"fxThermal", "Thermal", {"Hue", "Blue", "Shadows"}},
                               {"thermal", {50, 30, 30}}),
            fxType<TFxMovie>(
                86, "addMovieFx",
                {"fxMovie", "Movie", {"Vignette", "Blur Size", "Blur Shape", "Letterbox"}, 0, addGrainSwitch},
                {"movie", {15, 50, 50, 20}}),
        });
}
