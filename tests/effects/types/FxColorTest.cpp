/*
 * Checks the colour effects: their defaults and panels, their pixels against direct kernel calls,
 * and the menus, labels and curve preview that some of them add. Tables cover what the types
 * share, while short tests with worked pixel values cover single formulas. The fixture records the
 * change notices that effects post, and several tests require exactly one notice per user action.
 * Such tests clear the record first, or count from the start of the test.
 */
#include "effects/types/UColorFx.h"

#include "effects/kernels/channelAdjustCtx.h"
#include "effects/kernels/colorAdjustCtx.h"
#include "effects/kernels/exposureAdjustCtx.h"
#include "effects/kernels/gammaAdjustCtx.h"
#include "effects/kernels/gradualbwCtx.h"
#include "effects/kernels/hslCtx.h"
#include "effects/kernels/hueAdjustCtx.h"
#include "effects/kernels/matrixCtx.h"
#include "effects/kernels/whitePointCtx.h"
#include "platform/appkit/IKImageView.h"
#include "platform/appkit/NSColorWell.h"
#include "support/fakes.h"
#include "support/fxtestutils.h"
#include "support/testutils.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <array>
#include <functional>

using testsupport::contextPixels;
using testsupport::pixelContext;

namespace {

using Sliders = testsupport::FxParameters;
using testsupport::newFx;
using testsupport::parametersOf;
using testsupport::setParameters;

// Lists the label texts in the order s1 to s4. A label the panel lacks gives an empty text, so the
// list has four entries in every case.
QStringList labelsOf(const TFxGeneric& fx)
{
    QStringList labels;
    for (const QLabel* label : {fx.sName1.data(), fx.sName2.data(), fx.sName3.data(), fx.sName4.data()})
        labels.append(label ? label->text() : QString());
    return labels;
}

// Lays the pixels out as a picture one row high, so result i belongs to input i. The effect is
// applied to a new context each time.
std::vector<QRgb> appliedBy(TFxGeneric& fx, const std::vector<QRgb>& pixels)
{
    CGContextRef c = pixelContext(int(pixels.size()), 1, pixels);
    fx.applyFxToContext(c);
    return contextPixels(c);
}

// Runs the given step on a new context filled from the picture and returns a copy of the result,
// so effect and kernel can be compared from equal starts.
QImage gradientAfter(const std::function<void(CGContext*)>& apply,
                     const QImage& picture = testsupport::gradientImage(24, 16))
{
    CGContextRef c = testsupport::contextWithImage(picture);
    apply(c);
    return *CGBitmapContextGetQImage(c);
}

// An opaque picture, as the data model holds them.
QImage opaqueGradient()
{
    return testsupport::gradientImage(24, 16)
        .convertToFormat(QImage::Format_RGB32)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

class FxColor : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }

    testsupport::FxChangeRecorder changes;
    // A second name for the recorder's own list, so clearing it clears the record. It is bound to
    // changes and must stay declared after it.
    QList<QObject*>& posted = changes.posted;
};

} // namespace

TEST_F(FxColor, DefaultsOfEveryType)
{
    struct Case {
        TFxGenericRef fx;
        const char* className;
        const char* product;
        // Values left out are zero, so {0} and {} compare equal. That is why the slider check
        // below has to name TFxHueAdjust: it has a slider, but its default is 0.
        Sliders sliders;
    } cases[] = {
        {newFx<TFxGradualBW>(), "TFxGradualBW", "gradualBW", {100}},
        {newFx<TFxChannelAdjust>(), "TFxChannelAdjust", "channelAdjust", {100, 100, 100}},
        {newFx<TFxColorAdjust>(), "TFxColorAdjust", "colorAdjust", {50, 50, 20}},
        {newFx<TFxExposureAdjust>(), "TFxExposureAdjust", "exposureAdjust", {50}},
        {newFx<TFxGammaAdjust>(), "TFxGammaAdjust", "gammaAdjust", {31}},
        {newFx<TFxHueAdjust>(), "TFxHueAdjust", "hueAdjust", {0}},
        {newFx<TFxHSL>(), "TFxHSL", "HSL", {50, 50, 50}},
        {newFx<TFxWhitePoint>(), "TFxWhitePoint", "whitePoint", {}},
        {newFx<TFxColorSpaceOptimize>(), "TFxColorSpaceOptimize", "colorSpaceOptimize", {0, 100}},
        {newFx<TFxSinBrt>(), "TFxSinBrt", "sinBrightness", {50, 0, 0, 100}},
        {newFx<TFxSinColor>(), "TFxSinColor", "sinColor", {50, 0, 0, 100}},
        {newFx<TFxColorCurves>(), "TFxColorCurves", "colorCurves", {0, 0, 100, 100}},
        {newFx<TFxFauxIR>(), "TFxFauxIR", "fauxIR", {}},
    };
    for (const Case& c : cases) {
        const QString className = QString::fromLatin1(c.className);
        EXPECT_EQ(c.fx->archiveClassName(), className);
        EXPECT_EQ(c.fx->myProductname, QString::fromLatin1(c.product)) << c.className;
        EXPECT_EQ(c.fx->myNibName(), QStringLiteral("fx") + className.mid(3));
        EXPECT_EQ(parametersOf(*c.fx), c.sliders) << c.className;
        EXPECT_FALSE(c.fx->isSizeDependent) << c.className;
        // The panel comes from the family's table row: one slider per parameter it uses.
        EXPECT_EQ(bool(c.fx->slider1), c.sliders != Sliders{} || className == "TFxHueAdjust") << c.className;
        EXPECT_TRUE(fxArchiveClasses().contains(className)) << c.className;
    }
    auto white = newFx<TFxWhitePoint>();
    ASSERT_TRUE(white->color1 && white->color1Well && white->color1Well->color());
    EXPECT_EQ(white->color1Well->color()->toQColor(), QColor(Qt::white));
    EXPECT_EQ(newFx<TFxGradualBW>()->filterNum, 0u);
    EXPECT_EQ(newFx<TFxColorCurves>()->curveNum, 0u);
}

TEST_F(FxColor, DefaultsNameOnlyTheirOwnParameters)
{
    TFxExposureAdjust fx;
    fx.initWithNibName(fx.myNibName());
    // Each parameter gets a value that is no default, so it is visible which of them the reset
    // touches. Exposure uses only s1, which returns to 50 while 2 to 6 stay.
    setParameters(fx, {1, 2, 3, 4, 5, 6});
    fx.resetFX();
    EXPECT_EQ(parametersOf(fx), (Sliders{50, 2, 3, 4, 5, 6}));
    // The record covers the whole test, so this also means that loading the panel and setting the
    // parameters posted nothing.
    EXPECT_EQ(posted.size(), 1);
}

// Each type runs its kernel with its sliders through the type's formula.
TEST_F(FxColor, ApplyRunsTheKernelWithTheTypesFormula)
{
    // Six different values, none of them 0, 50 or 100, so a swapped argument or a default left in
    // place changes the result.
    const Sliders s{37, 64, 12, 81, 5, 90};
    // Two types are not in this table: the white point takes a colour and follows after the loop,
    // and the colour curves have a test for each of their shapes. Some formulas shift or scale the
    // sliders: HSL turns 37, 64 and 12 into 87, 128 and 24. The faux infrared row uses fixed
    // arguments, so its sliders must have no effect.
    struct Case {
        TFxGenericRef fx;
        std::function<void(CGContext*)> kernel;
    } cases[] = {
        {newFx<TFxGradualBW>(), [&](CGContext* c) { GRADUALBWCTX_GRADUALBWFX(c, s[0], 1); }},
        {newFx<TFxChannelAdjust>(),
         [&](CGContext* c) { CHANNELADJUSTCTX_CHANNELADJUSTCTXWITHDELTA(c, s[0], s[1], s[2]); }},
        {newFx<TFxColorAdjust>(), [&](CGContext* c) { COLORADJUSTCTX_COLORADJUSTFX(c, s[0], s[1], s[2]); }},
        {newFx<TFxExposureAdjust>(), [&](CGContext* c) { EXPOSUREADJUSTCTX_EXPOSUREADJUSTFX(c, s[0]); }},
        {newFx<TFxGammaAdjust>(), [&](CGContext* c) { GAMMAADJUSTCTX_GAMMAADJUSTFX(c, s[0]); }},
        {newFx<TFxHueAdjust>(), [&](CGContext* c) { HUEADJUSTCTX_HUEADJUSTFX(c, s[0]); }},
        {newFx<TFxHSL>(), [&](CGContext* c) { HSLCTX_APPLYHSLFX(c, s[0] + 50, 2 * s[1], 2 * s[2]); }},
        {newFx<TFxColorSpaceOptimize>(),
         [&](CGContext* c) {
             // Only two of the four arguments come from sliders, giving (100, 37, 15, 64). The
             // same table then serves red, green and blue.
             const TColorArray t = MATRIXCTX_CREATECAPPEDMATRIX(100, s[0], 15, s[1]);
             MATRIXCTX_MATRIXFX(c, t, t, t);
         }},
        {newFx<TFxSinBrt>(),
         [&](CGContext* c) { MATRIXCTX_MATRIXBRTFX(c, MATRIXCTX_CREATEUPPERSINMATRIX(s[0], s[1], s[2], s[3])); }},
        {newFx<TFxSinColor>(),
         [&](CGContext* c) {
             // The same table as for the sine brightness above; the difference lies in the kernel,
             // which here maps the three channels through it one by one.
             const TColorArray t = MATRIXCTX_CREATEUPPERSINMATRIX(s[0], s[1], s[2], s[3]);
             MATRIXCTX_MATRIXFX(c, t, t, t);
         }},
        {newFx<TFxFauxIR>(), [&](CGContext* c) { GRADUALBWCTX_GRADUALBWFX(c, 100, 7); }},
    };
    for (const Case& c : cases) {
        setParameters(*c.fx, s);
        const QImage expected = gradientAfter(c.kernel);
        EXPECT_EQ(gradientAfter([&](CGContext* ctx) { c.fx->applyFxToContext(ctx); }), expected)
            << c.fx->archiveClassName().toStdString();
        // Makes sure the kernel changes the gradient at these values; otherwise an effect that did
        // nothing would pass.
        EXPECT_NE(expected, testsupport::gradientImage(24, 16)) << c.fx->archiveClassName().toStdString();
    }
    auto white = newFx<TFxWhitePoint>();
    white->color1 = NSColor::colorWithDeviceRed(0.9, 0.6, 0.3, 1);
    EXPECT_EQ(gradientAfter([&](CGContext* ctx) { white->applyFxToContext(ctx); }),
              gradientAfter([](CGContext* c) { WHITEPOINTCTX_WHITEPOINTFX(c, 0.9f, 0.6f, 0.3f); }));
}

TEST_F(FxColor, BlackAndWhiteConversionsOnPixels)
{
    auto bw = newFx<TFxGradualBW>();
    // Mode 0 takes the mean: (30 + 60 + 90) / 3 = 60. At amount 50 the pixel goes half way to its
    // grey: blue 255 has the grey 85, so 0 becomes 42.5, cut to 42, and 255 becomes 170.
    struct Case {
        float amount;
        UInt32 filterNum;
        QRgb in, out;
    } cases[] = {
        {100, 0, qRgb(30, 60, 90), qRgb(60, 60, 60)}, {100, 1, qRgb(30, 60, 90), qRgb(40, 40, 40)},
        {100, 2, qRgb(30, 60, 90), qRgb(45, 45, 45)}, {100, 6, qRgb(30, 60, 90), qRgb(0, 0, 0)},
        {50, 0, qRgb(0, 0, 255), qRgb(42, 42, 170)},
    };
    for (const Case& c : cases) {
        bw->s1 = c.amount;
        bw->filterNum = c.filterNum;
        EXPECT_EQ(appliedBy(*bw, {c.in}), std::vector{c.out}) << c.filterNum;
    }
    auto faux = newFx<TFxFauxIR>();
    EXPECT_EQ(appliedBy(*faux, {qRgb(100, 150, 50)}), std::vector{qRgb(255, 255, 255)});
}

TEST_F(FxColor, ConversionMenuChoosesTheMode)
{
    auto bw = newFx<TFxGradualBW>();
    ASSERT_TRUE(bw->theFilterMenu);
    EXPECT_EQ(bw->theFilterMenu->count(), 7);
    // Calling the signal stands for a choice made by the user. Qt does not emit activated when
    // code sets the index, so setCurrentIndex would not test this path.
    bw->theFilterMenu->activated(3);
    EXPECT_EQ(bw->filterNum, 3u);
    EXPECT_EQ(posted.size(), 1);
    // Written straight to the field, so the reset starts from a mode other than 0.
    bw->filterNum = 5;
    bw->resetFX();
    EXPECT_EQ(bw->theFilterMenu->currentIndex(), 0);
}

TEST_F(FxColor, NeutralDefaultsLeaveThePicture)
{
    const QImage source = opaqueGradient();
    // At their defaults these types must give back each pixel unchanged, so the images are
    // compared for equality.
    const TFxGenericRef exact[] = {newFx<TFxChannelAdjust>(), newFx<TFxColorCurves>(),    newFx<TFxWhitePoint>(),
                                   newFx<TFxColorAdjust>(),   newFx<TFxExposureAdjust>(), newFx<TFxHueAdjust>()};
    for (const TFxGenericRef& fx : exact)
        EXPECT_EQ(gradientAfter([&](CGContext* c) { fx->applyFxToContext(c); }, source), source)
            << fx->archiveClassName().toStdString();
    // These two may move a channel by one level even at their neutral settings, so a difference of
    // 1 is accepted.
    const TFxGenericRef nearly[] = {newFx<TFxHSL>(), newFx<TFxGammaAdjust>()};
    for (const TFxGenericRef& fx : nearly)
        EXPECT_LE(testsupport::maxChannelDifference(
                      gradientAfter([&](CGContext* c) { fx->applyFxToContext(c); }, source), source),
                  1)
            << fx->archiveClassName().toStdString();
    // The own loops keep a translucent picture as well.
    const QImage translucent = testsupport::gradientImage(24, 16);
    auto gains = newFx<TFxChannelAdjust>();
    EXPECT_EQ(gradientAfter([&](CGContext* c) { gains->applyFxToContext(c); }), translucent);
}

TEST_F(FxColor, ChannelGainsAndSineColourOnPixels)
{
    auto gains = newFx<TFxChannelAdjust>();
    // 50 halves red only: 201 becomes 100.5 and is cut to 100. Green and blue keep their default
    // gain of 100 and stay at 201.
    gains->s1 = 50;
    EXPECT_EQ(appliedBy(*gains, {qRgb(201, 201, 201)}), std::vector{qRgb(100, 201, 201)});

    // The sine colour's defaults brighten every level but the ends (1 and 254 gain
    // less than a level, which the cut toward zero drops).
    std::vector<QRgb> levels;
    // One grey pixel per level, so the index in the result is also the input level.
    for (int v = 0; v < 256; ++v)
        levels.push_back(qRgb(v, v, v));
    auto sine = newFx<TFxSinColor>();
    const std::vector<QRgb> out = appliedBy(*sine, levels);
    EXPECT_EQ(out.front(), levels.front());
    EXPECT_EQ(out.back(), levels.back());
    for (int v = 2; v < 254; ++v)
        EXPECT_GT(qRed(out[std::size_t(v)]), v) << v;
    EXPECT_EQ(out[1], levels[1]);
    EXPECT_EQ(out[254], levels[254]);
}

TEST_F(FxColor, CurveShapesResetSlidersAndLabels)
{
    auto curves = newFx<TFxColorCurves>();
    ASSERT_TRUE(curves->theCurveMenu && curves->theCurveView);
    EXPECT_EQ(curves->theCurveMenu->count(), 6);
    EXPECT_EQ(labelsOf(*curves),
              (QStringList{"Darkness Deepness", "Minimal Darkness", "Brightness Intensity", "Maximal Brightness"}));
    // The sliders and labels expected after each choice. Shape 0 comes last because a new effect
    // already starts there, so the change back to it is tested too. Shape 3 labels s1 and s2 "not
    // used", in line with its curve, which is built from s3 and s4 alone.
    struct Case {
        int shape;
        Sliders sliders;
        QStringList labels;
    } cases[] = {
        {3, {0, 0, 50, 50}, {"not used", "not used", "Deepness Shift", "Brightness Shift"}},
        {1, {50, 0, 0, 100}, {"Frequency Range", "Offset", "Lower Clip", "Upper Clip"}},
        {5, {50, 0, 0, 100}, {"Frequency Range", "Offset", "Lower Clip", "Upper Clip"}},
        {0, {0, 0, 100, 100}, {"Darkness Deepness", "Minimal Darkness", "Brightness Intensity", "Maximal Brightness"}},
    };
    for (const Case& c : cases) {
        posted.clear();
        // Empties the view, so the image found below must have been drawn by this menu choice and
        // not by the one before.
        curves->theCurveView->setImage(nullptr, {});
        curves->theCurveMenu->activated(c.shape);
        EXPECT_EQ(curves->curveNum, UInt32(c.shape));
        EXPECT_EQ(parametersOf(*curves), c.sliders) << c.shape;
        EXPECT_EQ(labelsOf(*curves), c.labels) << c.shape;
        ASSERT_TRUE(curves->theCurveView->image()) << c.shape;
        EXPECT_EQ(curves->theCurveView->image()->qimage().size(), QSize(220, 220));
        // A choice changes the sliders, the labels and the curve image, but must post only one
        // notice for all of it.
        EXPECT_EQ(posted.size(), 1) << c.shape;
    }
    EXPECT_FALSE(curves->theCurveImage);
}

TEST_F(FxColor, CurveShapesApplyTheirCurves)
{
    auto curves = newFx<TFxColorCurves>();
    setParameters(*curves, {30, 20, 60, 70, 0, 0});
    // The position in the array is the curveNum it belongs to. Shapes 3 and 4 take only s3 and s4,
    // and shape 5 uses the same table as shape 1.
    const std::array<TColorArray, 6> tables{
        MATRIXCTX_CREATELINARMATRIX(30, 20, 60, 70),
        MATRIXCTX_CREATEUPPERSINMATRIX(30, 20, 60, 70),
        MATRIXCTX_CREATELOWERSINMATRIX(30, 20, 60, 70),
        MATRIXCTX_CREATEWIDESMATRIX(60, 70),
        MATRIXCTX_CREATETALLSMATRIX(60, 70),
        MATRIXCTX_CREATEUPPERSINMATRIX(30, 20, 60, 70),
    };
    for (UInt32 shape = 0; shape < tables.size(); ++shape) {
        // The number is set directly because a choice in the menu would replace the sliders 30,
        // 20, 60 and 70 with the defaults of the shape.
        curves->curveNum = shape;
        EXPECT_EQ(curves->currentCurve(), tables[shape]) << shape;
        const TColorArray& t = tables[shape];
        // The curve is also checked through the pixels, with one table applied to all three
        // channels.
        EXPECT_EQ(gradientAfter([&](CGContext* c) { curves->applyFxToContext(c); }),
                  gradientAfter([&](CGContext* c) { MATRIXCTX_MATRIXFX(c, t, t, t); }))
            << shape;
    }
}

TEST_F(FxColor, ExtraFieldsRoundTripAndTheCurveShowsOncePlaced)
{
    auto bw = newFx<TFxGradualBW>();
    bw->s1 = 40;
    bw->filterNum = 4;
    auto bwBack = testsupport::roundTripFx<TFxGradualBW>(bw);
    ASSERT_TRUE(bwBack);
    EXPECT_EQ(bwBack->filterNum, 4u);
    EXPECT_EQ(bwBack->s1, 40.0f);
    // The decoded mode must show in the menu as well as in the field, or the panel would
    // contradict the effect.
    EXPECT_EQ(bwBack->theFilterMenu->currentIndex(), 4);

    auto curves = newFx<TFxColorCurves>();
    curves->curveNum = 2;
    // None of these are the defaults of shape 2's sliders taken together, so values reset during
    // decoding would show.
    setParameters(*curves, {10, 20, 30, 40, 0, 0});
    auto curvesBack = testsupport::roundTripFx<TFxColorCurves>(curves);
    ASSERT_TRUE(curvesBack);
    EXPECT_EQ(curvesBack->curveNum, 2u);
    EXPECT_EQ(parametersOf(*curvesBack), parametersOf(*curves));
    // Decoding alone draws no curve; the preview has to wait for completeInit.
    EXPECT_FALSE(curvesBack->theCurveView->image());
    // Drops notices from the steps before, so the count at the end belongs to completeInit alone.
    posted.clear();
    curvesBack->completeInit();
    // The effect must no longer ask for completion once the call has been made.
    EXPECT_FALSE(curvesBack->requiresLoadCompletion);
    ASSERT_TRUE(curvesBack->theCurveView->image());
    EXPECT_EQ(posted.size(), 1);
}
