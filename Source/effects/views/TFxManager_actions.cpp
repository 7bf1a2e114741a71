// The add actions, one per effect type of the menu, and the preset sets; the
// registry makes the types.
#include "effects/stack/FxRegistry.h"
#include "effects/views/TFxManager.h"
#include "toolkit/commonprocs.h"

namespace {

// The menu's add actions in order.
const QStringList kAddActions{
    "addGradualBW", "addChannelAdjustFX", "addColorAdjustFX", "addExposureAdjustFX", "addGammaAdjustFX",
    "addHueAdjustFX", "addHSLFx", "addWhitePointFx", "addColorSpaceOptimizeFx", "addBwPlusOneFx",
    "addColoredFilterFx", "addDarkenBrightenFx", "addTwoTonesFx", "addHardContrastFx", "addInvertFx",
    "addMonochromeFx", "addPosterizeFx", "addSepiaFx", "addShiftChannelFx", "addShiftColorFx", "addRelightFx",
    "addBrtMagnifyFx", "addColorMagnifyFx", "addBrtPointFx", "addColorPointFx", "addShadedMaterialFx",
    "addEmbossFx", "addSkinToneFx", "addSinBrtFx", "addSinColorFx", "addColorCurvesFx", "addFauxIRFx",
    "addGaussBlurFx", "addMotionBlurFx", "addZoomBlurFx", "addNoiseReduceFx", "addLuminanceSharpenFx",
    "addUnsharpenMaskFx", "addComicFx", "addCrystallizeFx", "addDampenFx", "addEdgeDetectFx", "addEdgeColorFx",
    "addGlowFx", "addHexagonFx", "addLithographFx", "addPencilFx", "addPhotoPaperFx", "addQuickSilverFx",
    "addQuickGoldFx", "addFunkyFx", "addPixellateFx", "addCIPixellateFx", "addPointillizeFx", "addWoodCutFx",
    "addHalftoneCYMKFx", "addDotScreenFx", "addCircleScreenFx", "addHatchScreenFx", "addLineScreenFx",
    "addBendFx", "addBumpFx", "addHoleFx", "addLinearBumpFx", "addPinchFx", "addSplashFx", "addTwirlFx",
    "addVortexFx", "addKaleidoscopeFx", "addOpArtFx", "addDisplaceFx", "addInstantColorFilmFx",
    "add1970sColorFilmFx", "addSulptFx", "addVogueFx", "addSpongeArtFx", "addColorEnhanceFx", "addVignetteFx",
    "addFilmGrainFx", "addTextureFx", "addTiltShiftFx", "addLensBabyFx", "addRaceZoomFx", "addHolgaLomaFx",
    "addThermalFx", "addMovieFx", "addHistogramFx",
};

} // namespace

// The place in this list counts: the registry numbers its Stylize rows by the one-based position
// here, so addPencilFx is the 47th name and has number 47.
QStringList TFxManager::addActionNames()
{
    return kAddActions;
}

// Goes by the registry alone and does not consult kAddActions. An action without a row gives false
// and leaves the effects as they were, which is how addPreset learns what is missing.
bool TFxManager::performAddAction(const QString& action)
{
    const FxTypeRow* row = fxRegistry().byAddAction(action);
    if (!row)
        return false;
    addFX(row->make());
    return true;
}

// Builds the effect directly instead of through a registry row, so the interface file that a row
// would supply is named here, before the effect is handed to addFX.
void TFxManager::addGenericFX(QObject*)
{
    auto fx = std::make_shared<TFxGeneric>();
    fx->initWithNibName(QStringLiteral("fxGeneric"));
    addFX(fx);
}

// Adds the effects one after another in the order of the list. An unknown action does not stop the
// rest, so a set may end up partly added.
void TFxManager::addPreset(const QStringList& actions)
{
    // Collects the names for one alert at the end instead of one per failure. Cutting three
    // characters in front and two behind suits the Fx and FX endings; addGradualBW has neither and
    // would be shown as Gradual.
    QStringList missing;
    for (const QString& action : actions)
        if (!performAddAction(action))
            missing.append(action.mid(3).chopped(2)); // "addVignetteFx" names Vignette
    if (!missing.isEmpty())
        COMMONPROCS_NOTIFY(QStringLiteral("I could not add every effect of this set: %1 cannot be made.")
                               .arg(missing.join(QStringLiteral(", "))));
}

void TFxManager::addBWStandardSet(QObject*)
{
    // The order is part of the preset: addPreset adds addGradualBW last, after the two
    // adjustments.
    addPreset({"addColorSpaceOptimizeFx", "addDarkenBrightenFx", "addGradualBW"});
}

void TFxManager::addColorStandardSet(QObject*)
{
    addPreset({"addColorSpaceOptimizeFx", "addColorAdjustFX", "addColorCurvesFx"});
}

void TFxManager::addColorStudioSet(QObject*)
{
    addPreset({"addWhitePointFx", "addColorAdjustFX", "addRelightFx", "addVignetteFx"});
}

void TFxManager::addArtfulBWSet(QObject*)
{
    addPreset({"addColorCurvesFx", "addRelightFx", "addBrtMagnifyFx"});
}
