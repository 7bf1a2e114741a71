// The add actions, one per effect type, and the preset sets.
#include "effects/types/UBlurSharpenFx.h"
#include "effects/types/UColorFx.h"
#include "effects/types/UColorSpecialFx.h"
#include "effects/types/UDistortFx.h"
#include "effects/types/UHalftoneFx.h"
#include "effects/types/UOtherFx.h"
#include "effects/types/UStylizeFx.h"
#include "effects/views/TFxManager.h"

#include <memory>
#include <vector>

namespace {

using FxFactory = TFxGenericRef (*)();

template <class T>
TFxGenericRef make()
{
    auto fx = std::make_shared<T>();
    fx->initWithNibName(fx->myNibName());
    return fx;
}

struct AddAction {
    const char* selector;
    FxFactory make; // null while the type is not built
};

// In menu order.
const std::vector<AddAction>& fxAddActions()
{
    static const std::vector<AddAction> actions{
        {"addGradualBW", &make<TFxGradualBW>},
        {"addChannelAdjustFX", &make<TFxChannelAdjust>},
        {"addColorAdjustFX", &make<TFxColorAdjust>},
        {"addExposureAdjustFX", &make<TFxExposureAdjust>},
        {"addGammaAdjustFX", &make<TFxGammaAdjust>},
        {"addHueAdjustFX", &make<TFxHueAdjust>},
        {"addHSLFx", &make<TFxHSL>},
        {"addWhitePointFx", &make<TFxWhitePoint>},
        {"addColorSpaceOptimizeFx", &make<TFxColorSpaceOptimize>},
        {"addBwPlusOneFx", &make<TFxBwPlusOne>},
        {"addColoredFilterFx", &make<TFxColoredFilter>},
        {"addDarkenBrightenFx", &make<TFxDarkenBrighten>},
        {"addTwoTonesFx", &make<TFxTwoTones>},
        {"addHardContrastFx", &make<TFxHardContrast>},
        {"addInvertFx", &make<TFxInvert>},
        {"addMonochromeFx", &make<TFxMonochrome>},
        {"addPosterizeFx", &make<TFxPosterize>},
        {"addSepiaFx", &make<TFxSepia>},
        {"addShiftChannelFx", &make<TFxShiftChannel>},
        {"addShiftColorFx", &make<TFxShiftColor>},
        {"addRelightFx", &make<TFxRelight>},
        {"addBrtMagnifyFx", &make<TFxBrtMagnify>},
        {"addColorMagnifyFx", &make<TFxColorMagnify>},
        {"addBrtPointFx", &make<TFxBrtPoint>},
        {"addColorPointFx", &make<TFxColorPoint>},
        {"addShadedMaterialFx", nullptr}, // TFxShadedMaterial
        {"addEmbossFx", &make<TFxEmboss>},
        {"addSkinToneFx", &make<TFxSkinTone>},
        {"addSinBrtFx", &make<TFxSinBrt>},
        {"addSinColorFx", &make<TFxSinColor>},
        {"addColorCurvesFx", &make<TFxColorCurves>},
        {"addFauxIRFx", &make<TFxFauxIR>},
        {"addGaussBlurFx", &make<TFxGaussBlur>},
        {"addMotionBlurFx", &make<TFxMotionBlur>},
        {"addZoomBlurFx", &make<TFxZoomBlur>},
        {"addNoiseReduceFx", &make<TFxNoiseReduce>},
        {"addLuminanceSharpenFx", &make<TFxLuminanceSharpen>},
        {"addUnsharpenMaskFx", &make<TFxUnsharpenMask>},
        {"addComicFx", &make<TFxComic>},
        {"addCrystallizeFx", &make<TFxCrystallize>},
        {"addDampenFx", &make<TFxDampen>},
        {"addEdgeDetectFx", &make<TFxEdgeDetect>},
        {"addEdgeColorFx", &make<TFxEdgeColor>},
        {"addGlowFx", &make<TFxGlow>},
        {"addHexagonFx", &make<TFxHexagons>},
        {"addLithographFx", &make<TFxLithograph>},
        {"addPencilFx", &make<TFxPencil>},
        {"addPhotoPaperFx", &make<TFxPhotoPaper>},
        {"addQuickSilverFx", &make<TFxQuickSilver>},
        {"addQuickGoldFx", &make<TFxQuickGold>},
        {"addFunkyFx", &make<TFxFunky>},
        {"addPixellateFx", &make<TFxPixellate>},
        {"addCIPixellateFx", &make<TFxCIPixellate>},
        {"addPointillizeFx", &make<TFxPointillize>},
        {"addWoodCutFx", &make<TFxWoodCut>},
        {"addHalftoneCYMKFx", &make<TFxHalftoneCYMK>},
        {"addDotScreenFx", &make<TFxDotScreen>},
        {"addCircleScreenFx", &make<TFxCircleScreen>},
        {"addHatchScreenFx", &make<TFxHatchScreen>},
        {"addLineScreenFx", &make<TFxLineScreen>},
        {"addBendFx", &make<TFxBend>},
        {"addBumpFx", &make<TFxBump>},
        {"addHoleFx", &make<TFxHole>},
        {"addLinearBumpFx", &make<TFxLinearBump>},
        {"addPinchFx", &make<TFxPinch>},
        {"addSplashFx", &make<TFxSplash>},
        {"addTwirlFx", &make<TFxTwirl>},
        {"addVortexFx", &make<TFxVortex>},
        {"addKaleidoscopeFx", &make<TFxKaleidoscope>},
        {"addOpArtFx", &make<TFxOpArt>},
        {"addDisplaceFx", &make<TFxDisplace>},
        {"addInstantColorFilmFx", nullptr}, // TFxInstantColorFilm
        {"add1970sColorFilmFx", nullptr}, // TFx1970sColorFilm
        {"addSulptFx", nullptr}, // TFxSculpt
        {"addVogueFx", nullptr}, // TFxVogue
        {"addSpongeArtFx", nullptr}, // TFxSpongeArt
        {"addColorEnhanceFx", nullptr}, // TFxColorEnhance
        {"addVignetteFx", nullptr}, // TFxVignette
        {"addFilmGrainFx", nullptr}, // TFxFilmGrain
        {"addTextureFx", nullptr}, // TFxTexture
        {"addTiltShiftFx", nullptr}, // TFxTiltShift
        {"addLensBabyFx", nullptr}, // TFxLensBaby
        {"addRaceZoomFx", nullptr}, // TFxRaceZoom
        {"addHolgaLomaFx", nullptr}, // TFxLomoHolga
        {"addThermalFx", nullptr}, // TFxThermal
        {"addMovieFx", nullptr}, // TFxMovie
        {"addHistogramFx", &make<TFxHistogram>},
    };
    return actions;
}

} // namespace

QStringList TFxManager::addActionNames()
{
    QStringList names;
    for (const AddAction& action : fxAddActions())
        names.append(QLatin1String(action.selector));
    return names;
}

bool TFxManager::performAddAction(const QString& action)
{
    for (const AddAction& entry : fxAddActions()) {
        if (action == QLatin1String(entry.selector) && entry.make) {
            addFX(entry.make());
            return true;
        }
    }
    return false;
}

void TFxManager::addGenericFX(QObject*)
{
    auto fx = std::make_shared<TFxGeneric>();
    fx->initWithNibName(QStringLiteral("fxGeneric"));
    addFX(fx);
}

void TFxManager::addPreset(const QStringList& actions)
{
    for (const QString& action : actions)
        performAddAction(action);
}

void TFxManager::addBWStandardSet(QObject*)
{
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
