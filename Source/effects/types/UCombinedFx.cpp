/*
 * Builds photographic looks by chaining several kernels on one drawing context, with slider values
 * scaled into the range each step needs. Most looks follow one of two patterns: a treated copy is
 * blended back over the picture, or a sharp copy taken before a blur is laid back through a grey
 * mask. The order of steps matters throughout, because each kernel works on what the previous one
 * left in the context. Each effect ends with postProcess, after its last drawing step.
 */
#include "effects/types/UCombinedFx.h"

#include "effects/kernels/UMaskGenerators.h"
#include "effects/kernels/brtMagnifyCtx.h"
#include "effects/kernels/colorAdjustCtx.h"
#include "effects/kernels/darkenBrightenCtx.h"
#include "effects/kernels/dotScreenCtx.h"
#include "effects/kernels/embossCtx.h"
#include "effects/kernels/filmGrainCtx.h"
#include "effects/kernels/fxUtils.h"
#include "effects/kernels/gaussBlurCtx.h"
#include "effects/kernels/gradualbwCtx.h"
#include "effects/kernels/hueAdjustCtx.h"
#include "effects/kernels/luminanceSharpenCtx.h"
#include "effects/kernels/matrixCtx.h"
#include "effects/kernels/motionBlurCtx.h"
#include "effects/kernels/nineteen70sColorCtx.h"
#include "effects/kernels/vignetteCtx.h"
#include "effects/kernels/zoomBlurCtx.h"
#include "platform/appkit/NSKeyValueBinding.h"
#include "platform/foundation/KeyedCoder.h"
#include "toolkit/CGCocoaGlue.h"

#include <QCheckBox>

namespace {

// The mode-7 grey at full strength.
constexpr SInt16 kInfraredGrey = 7;
// The components are 16 bits wide, with 0xFFFF as full: 0x9999 is 0.6 of full blue.
const RGBColor kWhitePane{0xFFFF, 0xFFFF, 0xFFFF}, kBlackPane{0, 0, 0}, kBluePane{0, 0, 0x9999};

// The picture (taken over) drawn over the context through a grey mask that
// paintMask(CGContext*) paints: white shows the picture, black hides it. Nothing
// is drawn when the mask cannot be made.
template <typename PaintMask>
void drawThroughMask(CGContext* context, CGImageRef picture, PaintMask paintMask)
{
    CGContextRef grey = CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(fxContextRect(context), true);
    if (!grey)
        return;
    paintMask(grey.get());
    CGImageRef mask = CGBitmapContextCreateImageAndRelease(grey);
    CGImageRef masked = CGImageCreateWithMask(picture, mask);
    CGImageRelease(picture);
    CGImageRelease(mask);
    FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(context, masked, kCGBlendModeNormal, 1);
}

// The sharp picture kept in an oval at (x, y from the top): white inside core
// percent of half its radius, black beyond size percent of the diagonal.
void keepSharpOval(CGContext* context, CGImageRef sharp, double core, double size, double x, double y)
{
    // Callers count y from the top, Quartz from the bottom: a y of 30 becomes 70.
    drawThroughMask(context, std::move(sharp), [&](CGContext* mask) {
        UMASKGENERATORS_COSETUPGRADIENTOVALBLEND(mask, false, 100, 0, float(core), float(x), float(100 - y),
                                                 float(size), 50, 0);
    });
}

// The picture changed by treat on a copy, drawn back over it with the blend mode and alpha.
template <typename Treat>
void blendTreatedCopy(CGContext* context, Treat treat, SInt16 mode, double alpha)
{
    // The copy is treated before anything is drawn, so the context still holds the untreated
    // picture to blend with.
    FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(context, fxCreateTreatedCopy(context, treat), mode, float(alpha));
}

} // namespace

void TFxSculpt::applyFxToContext(CGContext* context)
{
    if (context) {
        // Without a material the embossing is skipped too, leaving the picture as it was.
        // Embossing comes first so that the material is shaded over the embossed relief.
        if (const CGImageRef material = chooseMaterial()) {
            EMBOSSCTX_EMBOSSFX(context, s3);
            shadeWithMaterial(context, material, s2, s1);
        }
    }
    postProcess(context);
}

void TFxVogue::applyFxToContext(CGContext* context)
{
    // Slider 0 to 100 becomes a strength of 30 to 60, for example 45 at 50, so the look never
    // vanishes entirely.
    BRTMAGNIFYCTX_BRTMAGNIFYFX(context, 50, s1 / 100 * 30 + 30);
    NINETEEN70SCOLORCTX_NINETEEN70SCOLORFX(context);
    postProcess(context);
}

void TFxSpongeArt::applyFxToContext(CGContext* context)
{
    // The blurred copy has to be made before the grey step below, or its colours would be lost.
    const CGImageRef blurred =
        fxCreateTreatedCopy(context, [this](CGContext* copy) { GAUSSBLURCTX_GAUSSBLURFX(copy, s1); });
    GRADUALBWCTX_GRADUALBWFX(context, 100, kInfraredGrey);
    // The opacity runs from 0.7 to 1: s2 at 50 gives 0.85.
    FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(context, blurred, kCGBlendModeDarken, s2 * 0.3f / 100 + 0.7f);
    postProcess(context);
}

void TFxColorEnhance::applyFxToContext(CGContext* context)
{
    // The blur runs from 1 to 11 and the opacity from 0.3 to 0.6, so both sliders at 0 still leave
    // a light glow.
    blendTreatedCopy(
        context, [this](CGContext* copy) { GAUSSBLURCTX_GAUSSBLURFX(copy, s1 / 100 * 10 + 1); }, kCGBlendModeOverlay,
        s2 * 0.3 / 100 + 0.3);
    postProcess(context);
}

void TFxTexture::applyFxToContext(CGContext* context)
{
    // The screen is made from the picture as it was before the brightening.
    const CGImageRef screened =
        fxCreateTreatedCopy(context, [](CGContext* copy) { DOTSCREENCTX_DOTSCREENFX(copy, 50, 50, 10, 11, 70); });
    DARKENBRIGHTENCTX_DARKENBRIGHTENFX(context, 64, 50);
    // The opacity runs from 0.5 to 1, reaching 0.75 at 50.
    FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(context, screened, kCGBlendModeOverlay, s1 / 200 + 0.5f);
    postProcess(context);
}

void TFxTiltShift::applyFxToContext(CGContext* context)
{
    const double boost = s5;
    // The arguments are saturation, brightness and contrast. At s5 = 0 both passes use 50, 50, 20,
    // the Color Adjust effect's own defaults; at 100 the first uses 100, 80, 60 and the second
    // 100, 51, 20.
    COLORADJUSTCTX_COLORADJUSTFX(context, boost * 50 / 100 + 50, boost * 30 / 100 + 50, boost * 40 / 100 + 20);
    COLORADJUSTCTX_COLORADJUSTFX(context, boost * 50 / 100 + 50, boost / 100 + 50, 20);
    // Taken after the colour boost and before the blur, so the sharp band matches its surroundings
    // in colour.
    CGImageRef sharp = CGBitmapContextCreateImage(context);
    GAUSSBLURCTX_GAUSSBLURFX(context, s4 / 100.0 * 80 + 20);
    // Along the middle of the band, turned (s1 + 25) hundredths: level at the default.
    const float height = 50 - (s2 - 50) / 50 * 25, turn = (s1 - 50) / 50 * 50 + 75;
    // The band's height moves against s2: 0 gives 75, 50 gives 50 and 100 gives 25.
    drawThroughMask(context, std::move(sharp), [&](CGContext* mask) {
        UMASKGENERATORS_COSETUPGRADIENTDUALDIRECTIONALBLEND(mask, false, 0, 100, s3, 50, height, turn);
    });
    postProcess(context);
}

void TFxLensBaby::applyFxToContext(CGContext* context)
{
    CGImageRef sharp = CGBitmapContextCreateImage(context);
    // Even at s1 = 0 the blur is 20; at 100 it is 100.
    GAUSSBLURCTX_GAUSSBLURFX(context, s1 / 100.0 * 80 + 20);
    keepSharpOval(context, std::move(sharp), s2, s3, s4, s5);
    postProcess(context);
}

void TFxRaceZoom::applyFxToContext(CGContext* context)
{
    CGImageRef sharp = CGBitmapContextCreateImage(context);
    // The zoom centre flips s5 just as keepSharpOval does, so the sharp oval sits on the centre of
    // the zoom. Changing one flip alone would pull them apart.
    ZOOMBLURCTX_ZOOMBLURFX(context, s4, 100 - s5, s1 / 100.0 * 80);
    keepSharpOval(context, std::move(sharp), s2, s3, s4, s5);
    postProcess(context);
}

void TFxLomoHolga::applyFxToContext(CGContext* context)
{
    // The two values spread from the middle as s1 grows: 50 and 50 at 0, 75 and 25 at 50, 100 and
    // 0 at 100.
    const TColorArray curve = MATRIXCTX_CREATETALLSMATRIX(50 + s1 / 100 * 50, 50 - s1 / 100 * 50);
    MATRIXCTX_MATRIXFX(context, curve, curve, curve);
    // Black in hue mode keeps each pixel's luminosity without its colour.
    fxFillWithBlendModeAndAlpha(context, kBlackPane, kCGBlendModeHue, s2 / 100);
    LUMINANCESHARPENCTX_LUMINANCESHARPENFX(context, 20);
    VIGNETTECTX_VIGNETTEFX(context, 30, 30, 100);
    postProcess(context);
}

void TFxThermal::applyFxToContext(CGContext* context)
{
    HUEADJUSTCTX_HUEADJUSTFX(context, s1);
    blendTreatedCopy(
        context, [](CGContext* copy) { GAUSSBLURCTX_GAUSSBLURFX(copy, 100); }, kCGBlendModeOverlay, 1);
    // This copy is made from the result of the first overlay, so the two add up.
    blendTreatedCopy(
        context, [](CGContext* copy) { MOTIONBLURCTX_MOTIONBLURFX(copy, 100, 25); }, kCGBlendModeOverlay, 1);
    // Kept from before the washes, to bring the dark parts back afterwards.
    CGImageRef shadows = CGBitmapContextCreateImage(context);
    // White in overlay mode doubles the channels below one half and fills the rest: 0.3 becomes
    // 0.6, and 0.5 or more becomes 1.
    fxFillWithBlendModeAndAlpha(context, kWhitePane, kCGBlendModeOverlay, 1);
    // Overlay leaves channels at 0 or 1 unchanged, so the blue tints the tones between and spares
    // the whites made above.
    fxFillWithBlendModeAndAlpha(context, kBluePane, kCGBlendModeOverlay, s2 / 100);
    // Darken keeps the lower value of each channel, so s3 sets how strongly the earlier shadows
    // return.
    FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(context, shadows, kCGBlendModeDarken, s3 / 100);
    CGImageRelease(shadows);
    // White in difference mode inverts every channel.
    fxFillWithBlendModeAndAlpha(context, kWhitePane, kCGBlendModeDifference, 1);
    postProcess(context);
}

// ---- movie

void TFxMovie::setDefaultValues()
{
    TFxGeneric::setDefaultValues();
    setValueForKey("useGrain", false);
}

void TFxMovie::applyFxToContext(CGContext* context)
{
    // If no copy can be made, the grading and blur are left out and just the bars are drawn.
    if (CGContextRef graded = fxCreateContextCopy(context)) {
        VIGNETTECTX_VIGNETTEFX(graded, s1, 30, 100);
        COLORADJUSTCTX_COLORADJUSTFX(graded, 32, 55, 27);
        if (useGrain)
            FILMGRAINCTX_FILMGRAINFX(graded, 25);
        // The sharp graded picture must reach the context before the same copy is blurred below
        // and laid over it through the mask.
        FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(context, CGBitmapContextCreateImage(graded), kCGBlendModeNormal,
                                                        1);
        GAUSSBLURCTX_GAUSSBLURFX(graded, 25);
        // Blurred towards the edges: black (sharp) inside a quarter of the oval's radius.
        drawThroughMask(context, CGBitmapContextCreateImageAndRelease(graded), [this](CGContext* mask) {
            UMASKGENERATORS_COSETUPGRADIENTOVALBLEND(mask, false, 0, 100, 50, 50, 50, s2, s3, 0);
        });
    }
    const CGRect whole = fxContextRect(context);
    // Each bar is at most a third of the height: for a picture 900 high, s4 at 50 gives 150. Both
    // are drawn after the blur, which keeps their edges crisp.
    const float bar = float(whole.size.height) / 3 * s4 / 100;
    // Saving the state keeps the black fill colour from reaching later drawing.
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, 0, 0, 0, 1);
    CGContextFillRect(context, CGRectMake(0, 0, whole.size.width, bar));
    CGContextFillRect(context, CGRectMake(0, whole.size.height - bar, whole.size.width, bar));
    CGContextRestoreGState(context);
    postProcess(context);
}

void TFxMovie::encodeAllValues(KeyedCoder& coder) const
{
    TFxGeneric::encodeAllValues(coder);
    coder.encodeBool(QStringLiteral("useGrain"), useGrain);
}

void TFxMovie::decodeAllValues(const KeyedCoder& coder)
{
    TFxGeneric::decodeAllValues(coder);
    setValueForKey("useGrain", coder.decodeBool(QStringLiteral("useGrain")));
}

void TFxMovie::viewDidLoad()
{
    TFxGeneric::viewDidLoad();
    if (auto* box = outlet<QCheckBox>(QStringLiteral("useGrain"))) {
        bindChecked(box, this, "useGrain");
        // The handler writes no value itself and relies on bindChecked to carry the tick into
        // useGrain. Qt does not send clicked for setChecked, so a decoded value posts no change
        // from here.
        connect(box, &QAbstractButton::clicked, this, [this, box] { fxSettingChanged(box); });
    }
}
