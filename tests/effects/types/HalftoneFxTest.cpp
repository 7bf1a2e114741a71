/*
 * Checks the halftone screen effects on two levels: the kernel functions that turn slider values
 * into Core Image filter inputs, and the effect types that pass their parameters to those kernels.
 * Results are compared as whole images, with a zero channel difference required between two routes
 * to the same picture. A second comparison with the untouched input makes sure that the agreement
 * is not just two routes that did nothing. Table rows of small lambdas let one loop serve all the
 * types, whose kernels take different numbers of arguments.
 */
#include "effects/types/UHalftoneFx.h"

#include "effects/kernels/circleScreenCtx.h"
#include "effects/kernels/dotScreenCtx.h"
#include "effects/kernels/halftoneCYMKCtx.h"
#include "effects/kernels/halftoneScreen.h"
#include "effects/kernels/hatchScreenCtx.h"
#include "effects/kernels/lineScreenCtx.h"
#include "effects/stack/FxPanelBuilder.h"
#include "support/fakes.h"
#include "support/fxtestutils.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

#include <QSlider>

#include <functional>

using namespace testsupport;

namespace {

using Kernel = std::function<void(CGContext*)>;

// 40 × 20: S ≈ 28.28.
QImage picture() { return distinctPicture(40, 20); }

// Runs a kernel on the input and returns the resulting image. The input defaults to the shared
// picture, so results made by two calls can be compared pixel by pixel.
QImage after(const Kernel& kernel, const QImage& input = picture())
{
    return testsupport::imageAfterKernel(kernel, input);
}

CIValue vec(double x, double y) { return CIVector{x, y, 0, 0}; }

class HalftoneFx : public ::testing::Test {
protected:
    void SetUp() override { resetFakes(); }
};

} // namespace

// Each row runs a kernel with slider values and, separately, the named filter with inputs worked
// out by hand. On the 40 × 20 picture a centre of 25 and 75 percent is (10, 15), a width slider of
// 50 gives 0.5 · 2.828427 + 2 = 3.4142, and a sharpness of 40 becomes 0.4. The circular screen has
// no angle, so its fourth number is already the sharpness.
TEST_F(HalftoneFx, KernelsHandTheirFiltersTheScaledInputs)
{
    // 40 × 20: S = 28.2843, so c = 50 gives a cell width of 0.5 · 2.82843 + 2; d = 25 a turn of 1.57.
    const double width = 0.5 * 2.828427 + 2;
    struct Case {
        const char* name;
        Kernel kernel;
        QString filter;
        std::vector<CIKernelInput> inputs;
    } cases[] = {
        {"dot",
         [](CGContext* c) { DOTSCREENCTX_DOTSCREENFX(c, 25, 75, 50, 25, 40); },
         "CIDotScreen",
         {{"inputCenter", vec(10, 15)}, {"inputWidth", width}, {"inputAngle", 1.57}, {"inputSharpness", 0.4}}},
        {"hatch",
         [](CGContext* c) { HATCHSCREENCTX_HATCHSCREENFX(c, 25, 75, 50, 25, 40); },
         "CIHatchedScreen",
         {{"inputCenter", vec(10, 15)}, {"inputWidth", width}, {"inputAngle", 1.57}, {"inputSharpness", 0.4}}},
        {"line",
         [](CGContext* c) { LINESCREENCTX_LINESCREENFX(c, 25, 75, 50, 25, 40); },
         "CILineScreen",
         {{"inputCenter", vec(10, 15)}, {"inputWidth", width}, {"inputAngle", 1.57}, {"inputSharpness", 0.4}}},
        {"circle",
         [](CGContext* c) { CIRCLESCREENCTX_CIRCLESCREENFX(c, 25, 75, 50, 40); },
         "CICircularScreen",
         {{"inputCenter", vec(10, 15)}, {"inputWidth", width}, {"inputSharpness", 0.4}}},
        // The sliders never move the halftone's centre off the middle.
        {"cmyk",
         [](CGContext* c) { HALFTONECYMKCTX_HALFTONECYMKFX(c, 50, 25, 40, 60, 30); },
         "CICMYKHalftone",
         {{"inputCenter", vec(20, 10)},
          {"inputWidth", width},
          {"inputAngle", 1.57},
          {"inputSharpness", 0.4},
          {"inputGCR", 0.6},
          {"inputUCR", 0.3}}},
    };
    for (const Case& c : cases) {
        const QImage expected = after([&](CGContext* ctx) { applyCoreImageFilter(ctx, c.filter, c.inputs); });
        // The filter must visibly change the picture, otherwise the equality below would also hold
        // for a kernel that does nothing.
        EXPECT_GT(maxChannelDifference(expected, picture()), 0) << c.name;
        EXPECT_EQ(maxChannelDifference(after(c.kernel), expected), 0) << c.name;
        // A null context must be accepted quietly; there is nothing to compare, the call just has
        // to return.
        c.kernel(nullptr);
    }
}

TEST_F(HalftoneFx, CellWidthGrowsLessThanThePicture)
{
    // 2000 × 1000 at c = 10: 0.1 · 141.421 + 2; the half-size preview keeps more than half of it.
    struct Case {
        // The rows fit slider / 100 · S / 10 + 2 with S = w / √2. For 2000 pixels S is 1414.21, so
        // a slider of 10 gives 14.1421 + 2. The one-pixel row tells this S from √(w · h), which
        // agrees on the 2:1 sizes but would give 2.1 instead of 2.0707. With the slider at 0 the
        // constant 2 remains as the smallest width.
        int w, h;
        float slider;
        double width;
    } cases[] = {{2000, 1000, 10, 16.1421}, {1000, 500, 10, 9.0711}, {1, 1, 100, 2.0707}, {1, 1, 0, 2}};
    for (const Case& c : cases) {
        // The image is allocated but not filled, since the expected widths depend on its size and
        // the slider alone.
        CGContextRef context = contextWithImage(QImage(c.w, c.h, QImage::Format_ARGB32_Premultiplied));
        EXPECT_NEAR(halftoneCellWidth(CIKernelFrame(context), c.slider), c.width, 1e-4) << c.w << "x" << c.h;
    }
}

TEST_F(HalftoneFx, OnePixelBitmapsStillGetScreened)
{
    // A single pixel is the smallest bitmap and the cells are far wider than it. The colour that
    // comes out is left open; the test asks that the pixel stays opaque and is not lost at the
    // picture's edge.
    const QImage one = picture().copy(3, 3, 1, 1);
    for (const Kernel& kernel :
         std::initializer_list<Kernel>{[](CGContext* c) { HALFTONECYMKCTX_HALFTONECYMKFX(c, 100, 0, 70, 100, 50); },
                                       [](CGContext* c) { DOTSCREENCTX_DOTSCREENFX(c, 50, 50, 100, 0, 70); },
                                       [](CGContext* c) { CIRCLESCREENCTX_CIRCLESCREENFX(c, 50, 50, 100, 0); },
                                       [](CGContext* c) { HATCHSCREENCTX_HATCHSCREENFX(c, 50, 50, 100, 0, 70); },
                                       [](CGContext* c) { LINESCREENCTX_LINESCREENFX(c, 50, 50, 100, 0, 70); }}) {
        const QImage out = after(kernel, one);
        EXPECT_EQ(qAlpha(out.pixel(0, 0)), 255);
    }
}

TEST_F(HalftoneFx, DefaultsNameTheTypeAndLeaveUnusedParameters)
{
    // The value works as a marker because no default in the table equals 33: a parameter that
    // still reads 33 after the reset was not touched by the type.
    constexpr float kept = 33; // what the type does not set stays
    struct Case {
        std::function<std::shared_ptr<TFxGeneric>()> make;
        QString product, nib;
        FxParameters defaults;
        qsizetype sliders;
    } cases[] = {
        {newFx<TFxHalftoneCYMK>, "halftoneCYMK", "fxHalftoneCYMK", {10, 0, 70, 100, 50, kept}, 5},
        {newFx<TFxDotScreen>, "dotScreen", "fxDotScreen", {50, 50, 10, 0, 70, kept}, 5},
        {newFx<TFxCircleScreen>, "circleScreen", "fxCircleScreen", {50, 50, 10, 0, kept, kept}, 4},
        {newFx<TFxHatchScreen>, "hatchScreen", "fxHatchScreen", {50, 50, 10, 0, 70, kept}, 5},
        {newFx<TFxLineScreen>, "lineScreen", "fxLineScreen", {50, 50, 10, 0, 70, kept}, 5},
    };
    for (const Case& c : cases) {
        const auto fx = c.make();
        EXPECT_EQ(fx->myProductname, c.product);
        EXPECT_TRUE(fx->isSizeDependent) << c.product.toStdString();
        EXPECT_EQ(fx->nibName(), c.nib);
        // The marker has to be written before resetFX, since the new effect already holds its
        // defaults and a reset that did nothing would otherwise pass.
        setParameters(*fx, {kept, kept, kept, kept, kept, kept});
        fx->resetFX();
        EXPECT_EQ(parametersOf(*fx), c.defaults) << c.product.toStdString();
        // The panel has one labelled slider per parameter the type uses.
        const FxPanelRow* row = fxPanelRow(c.nib);
        ASSERT_TRUE(row) << c.nib.toStdString();
        // The count in the table equals the number of defaults that differ from the marker, so a
        // slider added to a panel needs a default in its type as well. The circular screen has
        // four, as it lacks the angle.
        EXPECT_EQ(row->sliderLabels.size(), c.sliders) << c.product.toStdString();
        EXPECT_TRUE(fx->slider1);
    }
}

TEST_F(HalftoneFx, EachTypeAppliesItsKernelWithItsParametersInOrder)
{
    // The six values all differ, so two parameters passed in the wrong order give another picture.
    // The last one, 5, appears in none of the kernel calls below, and the circular screen leaves
    // out 90 too.
    const FxParameters values{30, 60, 70, 20, 90, 5};
    struct Case {
        std::shared_ptr<TFxGeneric> fx;
        Kernel kernel;
    } cases[] = {
        {newFx<TFxHalftoneCYMK>(), [](CGContext* c) { HALFTONECYMKCTX_HALFTONECYMKFX(c, 30, 60, 70, 20, 90); }},
        {newFx<TFxDotScreen>(), [](CGContext* c) { DOTSCREENCTX_DOTSCREENFX(c, 30, 60, 70, 20, 90); }},
        {newFx<TFxCircleScreen>(), [](CGContext* c) { CIRCLESCREENCTX_CIRCLESCREENFX(c, 30, 60, 70, 20); }},
        {newFx<TFxHatchScreen>(), [](CGContext* c) { HATCHSCREENCTX_HATCHSCREENFX(c, 30, 60, 70, 20, 90); }},
        {newFx<TFxLineScreen>(), [](CGContext* c) { LINESCREENCTX_LINESCREENFX(c, 30, 60, 70, 20, 90); }},
    };
    for (Case& c : cases) {
        setParameters(*c.fx, values);
        const QImage applied = after([&](CGContext* ctx) { c.fx->applyFxToContext(ctx); });
        EXPECT_EQ(maxChannelDifference(applied, after(c.kernel)), 0) << c.fx->myProductname.toStdString();
        EXPECT_GT(maxChannelDifference(applied, picture()), 0) << c.fx->myProductname.toStdString();
        c.fx->applyFxToContext(nullptr);
    }
}

TEST_F(HalftoneFx, ScreensComeBackFromTheArchiveAsTheirOwnTypes)
{
    auto fx = newFx<TFxHatchScreen>();
    // The values avoid the defaults of the type, so a decoder that just builds a fresh effect
    // fails. The 12.5 would also show a parameter stored as a whole number.
    setParameters(*fx, {12.5f, 80, 3, 99, 41, 0});
    auto decoded = roundTripFx<TFxHatchScreen>(fx);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(parametersOf(*decoded), (FxParameters{12.5f, 80, 3, 99, 41, 0}));
    EXPECT_TRUE(decoded->isSizeDependent);
    EXPECT_EQ(decoded->nibName(), QStringLiteral("fxHatchScreen"));
    EXPECT_TRUE(alerts().shown.isEmpty()) << "the type names its interface file";
    // One type makes the full round trip; for the others it is checked that the class table knows
    // their names, which decoding is given to find the type.
    for (const char* name : {"TFxHalftoneCYMK", "TFxDotScreen", "TFxCircleScreen", "TFxHatchScreen", "TFxLineScreen"})
        EXPECT_TRUE(fxArchiveClasses().contains(QString::fromLatin1(name))) << name;
}
