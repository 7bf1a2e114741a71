/*
 * Checks the blur and sharpen effects at two levels. The effect types are tested for their
 * defaults, for passing their sliders to the right kernel procedure and for surviving the archive;
 * the procedures are tested for the Core Image filter and inputs they choose. Both levels compare
 * rendered pictures and demand identical pixels, so expected values are stated as calls or filter
 * inputs rather than stored images. A further test holds the diagonal, from which some inputs are
 * scaled, to its value for large pictures.
 */
#include "effects/types/UBlurSharpenFx.h"

#include "effects/kernels/comicCtx.h"
#include "effects/kernels/coreImageKernel.h"
#include "effects/kernels/gaussBlurCtx.h"
#include "effects/kernels/luminanceSharpenCtx.h"
#include "effects/kernels/motionBlurCtx.h"
#include "effects/kernels/noiseReductionCtx.h"
#include "effects/kernels/unsharpenMaskCtx.h"
#include "effects/kernels/zoomBlurCtx.h"
#include "effects/stack/FxArchiveClasses.h"
#include "effects/stack/FxPanelBuilder.h"
#include "platform/coreimage/CIContext.h"
#include "support/fakes.h"
#include "support/fxtestutils.h"
#include "support/testutils.h"

#include <QSlider>

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

using namespace testsupport;

namespace {

using Kernel = std::function<void(CGContext*)>;

// One effect type with the product name and slider values that setDefaultValues must give it.
struct TypeCase {
    const char* product;
    std::function<std::shared_ptr<TFxGeneric>()> make;
    FxParameters defaults; // −1: the type leaves the parameter alone
};

// Wraps newFx so that types of different classes fit in one table; each call of the returned
// function makes a new effect.
template <class T>
std::function<std::shared_ptr<TFxGeneric>()> maker()
{
    return [] { return std::shared_ptr<TFxGeneric>(newFx<T>()); };
}

const std::vector<TypeCase>& allTypes()
{
    // Built on the first call and kept, so callers may hold the returned reference.
    static const std::vector<TypeCase> types{
        {"gaussBlur", maker<TFxGaussBlur>(), {0, -1, -1, -1, -1, -1}},
        {"motionBlur", maker<TFxMotionBlur>(), {0, 0, -1, -1, -1, -1}},
        {"zoomBlur", maker<TFxZoomBlur>(), {50, 50, 12, -1, -1, -1}},
        {"noiseReduce", maker<TFxNoiseReduce>(), {0, 50, -1, -1, -1, -1}},
        {"luminanceSharpen", maker<TFxLuminanceSharpen>(), {0, -1, -1, -1, -1, -1}},
        {"unsharpenMask", maker<TFxUnsharpenMask>(), {25, 50, -1, -1, -1, -1}},
    };
    return types;
}

// An opaque picture whose neighbouring pixels differ, wider than high.
QImage picture(int w = 24, int h = 16)
{
    // qRgb gives full alpha. Red rises by 10 per column and wraps at 256, so column 25 has 250 and
    // column 26 has 4, which gives the filters hard edges to work on.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 10 % 256, y * 15 % 256, (x * 37 + y * 91) % 256));
    return image;
}

// The picture with the named filter's output drawn over it, the inputs given as 32-bit floats.
QImage filtered(const QImage& input, const QString& name, const std::vector<CIKernelInput>& inputs)
{
    return testsupport::imageAfterKernel([&](CGContext* c) { applyCoreImageFilter(c, name, inputs); }, input);
}

class BlurSharpenFx : public ::testing::Test {
protected:
    void SetUp() override { resetFakes(); }
};

} // namespace

TEST_F(BlurSharpenFx, DefaultsSetTheirParametersAndLeaveTheOthers)
{
    for (const TypeCase& type : allTypes()) {
        const auto fx = type.make();
        // 77 is not a default of any type in the table, so it marks parameters that
        // setDefaultValues did not write. Motion blur, for example, must end as 0, 0, 77, 77, 77,
        // 77. The flag is set to true for the same reason: finding false proves that it was
        // written.
        setParameters(*fx, {77, 77, 77, 77, 77, 77});
        fx->isSizeDependent = true;
        fx->setDefaultValues();
        EXPECT_EQ(fx->myProductname, QString::fromLatin1(type.product));
        EXPECT_FALSE(fx->isSizeDependent) << type.product;
        const FxParameters got = parametersOf(*fx);
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], type.defaults[i] < 0 ? 77 : type.defaults[i]) << type.product << " s" << i + 1;
        // The panel has a slider for every parameter the type sets.
        const FxPanelRow* row = fxPanelRow(fx->myNibName());
        ASSERT_NE(row, nullptr) << type.product;
        // Counts the defaults that are not negative: zoom blur sets three parameters, so its panel
        // row must have three labels.
        EXPECT_EQ(row->sliderLabels.size(),
                  std::count_if(type.defaults.begin(), type.defaults.end(), [](float v) { return v >= 0; }));
        EXPECT_NE(fx->slider1, nullptr) << type.product;
    }
}

TEST_F(BlurSharpenFx, EachTypeAppliesItsProcedureWithItsSliders)
{
    // Zoom blur's second slider counts from the top.
    const QImage input = picture(150, 100);
    struct Case {
        std::shared_ptr<TFxGeneric> fx;
        Kernel expected;
    } cases[] = {
        {maker<TFxGaussBlur>()(), [](CGContext* c) { GAUSSBLURCTX_GAUSSBLURFX(c, 30); }},
        {maker<TFxMotionBlur>()(), [](CGContext* c) { MOTIONBLURCTX_MOTIONBLURFX(c, 30, 70); }},
        {maker<TFxZoomBlur>()(), [](CGContext* c) { ZOOMBLURCTX_ZOOMBLURFX(c, 30, 30, 80); }},
        {maker<TFxNoiseReduce>()(), [](CGContext* c) { NOISEREDUCTIONCTX_REDUCENOISEFX(c, 30, 70); }},
        {maker<TFxLuminanceSharpen>()(), [](CGContext* c) { LUMINANCESHARPENCTX_LUMINANCESHARPENFX(c, 30); }},
        {maker<TFxUnsharpenMask>()(), [](CGContext* c) { UNSHARPENMASKCTX_UNSHARPENMASKFX(c, 30, 70); }},
    };
    for (Case& c : cases) {
        // The first three values differ, so swapped sliders would give another picture. For zoom
        // blur the second value 70 reaches the procedure as 100 − 70 = 30, and 80 is passed on as
        // the amount.
        setParameters(*c.fx, {30, 70, 80, 40, 40, 40});
        const QImage got =
            testsupport::imageAfterKernel([&](CGContext* context) { c.fx->applyFxToContext(context); }, input);
        const QImage want = testsupport::imageAfterKernel(c.expected, input);
        // Guards the comparison below, which would also hold if neither side drew anything.
        EXPECT_GT(maxChannelDifference(want, input), 0) << c.fx->myNibName().toStdString();
        EXPECT_EQ(maxChannelDifference(got, want), 0) << c.fx->myNibName().toStdString();
        // A null context must be accepted by the types, and by the procedures in the next test.
        c.fx->applyFxToContext(nullptr);
    }
}

TEST_F(BlurSharpenFx, ProceduresHandTheirFiltersTheseInputs)
{
    // 150 × 100: D = √32500, S = D / √2; the zoom centre is measured from the lower-left corner.
    const QImage input = picture(150, 100);
    // D is about 180.28 and S about 127.48. Gaussian slider 80 therefore means a radius of 0.8 ×
    // 1.2748, about 1.02 pixels.
    const double d = std::sqrt(150.0 * 150 + 100 * 100), s = d / std::numbers::sqrt2;
    // The inputs follow from the slider arguments. Motion blur's 25 becomes radius 2.5. Zoom
    // blur's 25 and 100 put the centre at 37.5 of 150 across and 100 of 100 up, and its amount is
    // D × 100 / 5000 = D / 50, about 3.61. Unsharp mask divides both its arguments by 10.
    struct Case {
        const char* name;
        Kernel kernel;
        const char* filter;
        std::vector<CIKernelInput> inputs;
    } cases[] = {
        {"gauss",
         [](CGContext* c) { GAUSSBLURCTX_GAUSSBLURFX(c, 80); },
         "CIGaussianBlur",
         {{"inputRadius", 0.8 * s / 100}}},
        {"motion",
         [](CGContext* c) { MOTIONBLURCTX_MOTIONBLURFX(c, 25, 50); },
         "CIMotionBlur",
         {{"inputRadius", 2.5}, {"inputAngle", 3.14}}},
        {"zoom",
         [](CGContext* c) { ZOOMBLURCTX_ZOOMBLURFX(c, 25, 100, 100); },
         "CIZoomBlur",
         {{"inputAmount", d / 50}, {"inputCenter", CIVector{37.5, 100, 0, 0}}}},
        {"noise",
         [](CGContext* c) { NOISEREDUCTIONCTX_REDUCENOISEFX(c, 10, 50); },
         "CINoiseReduction",
         {{"inputNoiseLevel", 0.05}, {"inputSharpness", 1.0}}},
        {"luminance",
         [](CGContext* c) { LUMINANCESHARPENCTX_LUMINANCESHARPENFX(c, 100); },
         "CISharpenLuminance",
         {{"inputSharpness", 2.0}}},
        {"unsharp",
         [](CGContext* c) { UNSHARPENMASKCTX_UNSHARPENMASKFX(c, 25, 50); },
         "CIUnsharpMask",
         {{"inputRadius", 2.5}, {"inputIntensity", 5.0}}},
        {"comic", [](CGContext* c) { COMICCTX_COMICFX(c); }, "CIComicEffect", {}},
    };
    for (const Case& c : cases) {
        const QImage got = testsupport::imageAfterKernel(c.kernel, input);
        // A filter that failed on both sides would leave two equal, untouched pictures, so a
        // visible change is required first.
        EXPECT_GT(maxChannelDifference(got, input), 0) << c.name;
        EXPECT_EQ(maxChannelDifference(got, filtered(input, c.filter, c.inputs)), 0) << c.name;
        c.kernel(nullptr);
    }
    // A blur of radius 0 changes nothing.
    EXPECT_EQ(maxChannelDifference(
                  testsupport::imageAfterKernel([](CGContext* c) { GAUSSBLURCTX_GAUSSBLURFX(c, 0); }, input), input),
              0);
}

TEST_F(BlurSharpenFx, DiagonalHoldsForLongSides)
{
    // 3000 × 2000: S ≈ 2549.5, so a full Gaussian slider is 25.5 px and the default zoom amount 8.65.
    CGContextRef photo = contextWithImage(QImage(3000, 2000, QImage::Format_ARGB32_Premultiplied));
    const CIKernelFrame frame(photo);
    // D is about 3605.55 here; 12 is zoom blur's default third slider, giving 3605.55 × 12 / 5000,
    // about 8.65.
    EXPECT_NEAR(frame.diagonal / std::numbers::sqrt2, 2549.5, 0.05);
    EXPECT_NEAR(frame.diagonal * 12 / 5000, 8.65, 0.005);
    // Beyond what a 32-bit sum of squares holds.
    CGContextRef strip = contextWithImage(QImage(70000, 1, QImage::Format_ARGB32_Premultiplied));
    // 70000 squared is 4,900,000,000, above the unsigned 32-bit limit of 4,294,967,295, so a sum
    // kept in 32 bits would wrap and give a much shorter diagonal.
    EXPECT_NEAR(CIKernelFrame(strip).diagonal, 70000, 1e-3);
}

TEST_F(BlurSharpenFx, TypesRoundTripThroughTheArchive)
{
    for (const auto& fx : {maker<TFxZoomBlur>()(), maker<TFxUnsharpenMask>()()}) {
        setParameters(*fx, {12.5f, 3, 99, 0, 1, 2});
        // Decoded through the base type, so the concrete class has to come from the archive;
        // comparing the meta-objects confirms that it did.
        const auto decoded = roundTripFx<TFxGeneric>(fx);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->metaObject(), fx->metaObject());
        EXPECT_EQ(parametersOf(*decoded), parametersOf(*fx));
        EXPECT_EQ(decoded->myNibName(), fx->myNibName());
        EXPECT_FALSE(decoded->isSizeDependent);
    }
    // Decoding must also succeed without showing the user an alert.
    EXPECT_TRUE(alerts().shown.isEmpty());
}
