// The registry rows of the UColorFx effect types: menu position
// and add action, panel (interface file, title, slider labels, colour wells,
// own controls), defaults (product word, s1 …, colours, size dependence).

#include "effects/kernels/channelAdjustCtx.h"
#include "effects/kernels/colorAdjustCtx.h"
#include "effects/kernels/exposureAdjustCtx.h"
#include "effects/kernels/gammaAdjustCtx.h"
#include "effects/kernels/gradualbwCtx.h"
#include "effects/kernels/hslCtx.h"
#include "effects/kernels/hueAdjustCtx.h"
#include "effects/kernels/matrixCtx.h"
#include "effects/stack/FxRegistry.h"
#include "effects/types/UColorFx.h"
#include "platform/appkit/IKImageView.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace {

// Appends a menu to the panel and returns it. The entries' order is their meaning, because the
// effects store the chosen index and not the title.
QComboBox* addMenu(QVBoxLayout* panel, const char* name, const QStringList& titles)
{
    auto* menu = new QComboBox;
    // The effect's viewDidLoad asks for its outlet by this same string, so renaming one side alone
    // leaves the menu unconnected.
    menu->setObjectName(QString::fromLatin1(name));
    menu->addItems(titles);
    panel->addWidget(menu);
    return menu;
}

// Index 0 … 6 chooses grey modes 1 … 7.
void addConversionMenu(QVBoxLayout* panel)
{
    // The index is saved with the effect under "filter". Inserting or reordering entries would
    // make saved effects open with another conversion; new ones belong at the end, together with a
    // matching kernel mode.
    addMenu(panel, "theFilterMenu",
            {QStringLiteral("Average"), QStringLiteral("Warm"), QStringLiteral("Red and Green"),
             QStringLiteral("Red Channel"), QStringLiteral("Green Channel"), QStringLiteral("Blue Channel"),
             QStringLiteral("Infrared")});
}

void addCurveControls(QVBoxLayout* panel)
{
    // The index becomes curveNum, which slidersForCurve and currentCurve switch on: Wide S is
    // entry 3 and so case 3 in both. It is also saved under "curve", so the order must stay as it
    // is.
    addMenu(panel, "theCurveMenu",
            {QStringLiteral("Linear"), QStringLiteral("Upper Sine"), QStringLiteral("Lower Sine"),
             QStringLiteral("Wide S"), QStringLiteral("Tall S"), QStringLiteral("Free Sine")});
    auto* view = new IKImageView;
    view->setObjectName(QStringLiteral("theCurveView"));
    // The same side as kCurvePictureSide, the size at which the curve picture is made.
    view->setFixedSize(220, 220);
    panel->addWidget(view, 0, Qt::AlignHCenter);
}

// Shared by the two sine rows, in the order s1 to s4. Their defaults 50, 0, 0, 100 equal those of
// the curve effect's sine shapes.
const QStringList kSineLabels{"Frequency", "Phase", "Low", "High"};

// The mode-7 grey at full strength.
constexpr SInt16 kInfraredGrey = 7;

} // namespace

// Each row ties an effect class to its menu entry, panel and defaults. Where a row ends in a
// kernel or a lambda, that does the drawing; Gradual B&W, White Point and Color Curves have none
// and draw in their own applyFxToContext. Color Curves also lists no slider defaults, because its
// setDefaultValues sets them from the linear shape. The positions here are 1 to 9 and 29 to 32;
// fxColorSpecialTypes holds 10 to 28, so a new row needs a number outside both.
QList<FxTypeRow> fxColorTypes()
{
    return withFamily<FxTypeRow>(
        "Color",
        {
            fxType<TFxGradualBW>(1, "addGradualBW", {"fxGradualBW", "Gradual B&W", {"Amount"}, 0, addConversionMenu},
                                 {"gradualBW", {100}}),
            fxType<TFxChannelAdjust>(
                2, "addChannelAdjustFX", {"fxChannelAdjust", "Channel Adjust", {"Red", "Green", "Blue"}},
                {"channelAdjust", {100, 100, 100}}, sliderKernel<CHANNELADJUSTCTX_CHANNELADJUSTCTXWITHDELTA>),
            fxType<TFxColorAdjust>(3, "addColorAdjustFX",
                                   {"fxColorAdjust", "Color Adjust", {"Saturation", "Brightness", "Contrast"}},
                                   {"colorAdjust", {50, 50, 20}}, sliderKernel<COLORADJUSTCTX_COLORADJUSTFX>),
            fxType<TFxExposureAdjust>(4, "addExposureAdjustFX", {"fxExposureAdjust", "Exposure", {"Exposure"}},
                                      {"exposureAdjust", {50}}, sliderKernel<EXPOSUREADJUSTCTX_EXPOSUREADJUSTFX>),
            fxType<TFxGammaAdjust>(5, "addGammaAdjustFX", {"fxGammaAdjust", "Gamma", {"Gamma"}}, {"gammaAdjust", {31}},
                                   sliderKernel<GAMMAADJUSTCTX_GAMMAADJUSTFX>),
            fxType<TFxHueAdjust>(6, "addHueAdjustFX", {"fxHueAdjust", "Hue", {"Angle"}}, {"hueAdjust", {0}},
                                 sliderKernel<HUEADJUSTCTX_HUEADJUSTFX>),
            fxType<TFxHSL>(7, "addHSLFx", {"fxHSL", "Hue, Saturation, Lightness", {"Hue", "Saturation", "Lightness"}},
                           {"HSL", {50, 50, 50}}, sliderKernel<HSLCTX_HSLFX>),
            fxType<TFxWhitePoint>(8, "addWhitePointFx", {"fxWhitePoint", "White Point", {}, 1},
                                  {"whitePoint", {}, {{1, 1, 1}}}),
            fxType<TFxColorSpaceOptimize>(9, "addColorSpaceOptimizeFx",
                                          {"fxColorSpaceOptimize", "Color Space Optimize", {"Black", "White"}},
                                          {"colorSpaceOptimize", {0, 100}},
                                          [](CGContext* context, const TFxGeneric& fx) {
                                              // The two sliders fill the second and fourth
                                              // arguments, the others are fixed: the defaults 0
                                              // and 100 give the call (100, 0, 15, 100).
                                              const TColorArray t = MATRIXCTX_CREATECAPPEDMATRIX(100, fx.s1, 15, fx.s2);
                                              // One table for all three channels maps equal red,
                                              // green and blue to equal results, so greys stay
                                              // grey.
                                              MATRIXCTX_MATRIXFX(context, t, t, t);
                                          }),
            fxType<TFxSinBrt>(
                29, "addSinBrtFx", {"fxSinBrt", "Sine Brightness", kSineLabels}, {"sinBrightness", {50, 0, 0, 100}},
                [](CGContext* context, const TFxGeneric& fx) {
                    // Takes a single table, where Sine Color below passes one per channel. Both
                    // build it alike from s1 to s4, so the two effects differ in how the table is
                    // applied and not in its shape.
                    MATRIXCTX_MATRIXBRTFX(context, MATRIXCTX_CREATEUPPERSINMATRIX(fx.s1, fx.s2, fx.s3, fx.s4));
                }),
            fxType<TFxSinColor>(30, "addSinColorFx", {"fxSinColor", "Sine Color", kSineLabels},
                                {"sinColor", {50, 0, 0, 100}},
                                [](CGContext* context, const TFxGeneric& fx) {
                                    // The same table that the Upper Sine shape of Color Curves
                                    // builds; with the shared defaults 50, 0, 0, 100 both effects
                                    // start from equal curves.
                                    const TColorArray t = MATRIXCTX_CREATEUPPERSINMATRIX(fx.s1, fx.s2, fx.s3, fx.s4);
                                    MATRIXCTX_MATRIXFX(context, t, t, t);
                                }),
            // The curve shape gives the sliders.
            fxType<TFxColorCurves>(
                31, "addColorCurvesFx",
                {"fxColorCurves",
                 "Color Curves",
                 {"Darkness Deepness", "Minimal Darkness", "Brightness Intensity", "Maximal Brightness"},
                 0,
                 addCurveControls},
                {"colorCurves"}),
            fxType<TFxFauxIR>(
                32, "addFauxIRFx", {"fxFauxIR", "Faux Infrared"}, {"fauxIR"},
                [](CGContext* context, const TFxGeneric&) { GRADUALBWCTX_GRADUALBWFX(context, 100, kInfraredGrey); }),
        });
}
