/*
 * Checks the kernels that recolour pixels by rule: tables of settings with expected pixels, then
 * properties that must hold whatever the formula, such as kept alpha and neutral settings. Kernels
 * run on small pixel lists through kernelApplied, or on a whole picture where the outcome depends
 * on neighbours or on the spread of levels. The formula table allows one level of difference,
 * while skin tone and the neutral settings must match exactly. The CMY conversion and calls
 * without a context are checked separately.
 */
#include "effects/kernels/bwPlusOneCtx.h"
#include "effects/kernels/coloredFilterCtx.h"
#include "effects/kernels/darkenBrightenCtx.h"
#include "effects/kernels/embossCtx.h"
#include "effects/kernels/hardContrastCtx.h"
#include "effects/kernels/invertCtx.h"
#include "effects/kernels/monochromeCtx.h"
#include "effects/kernels/posterizeCtx.h"
#include "effects/kernels/sepiaCtx.h"
#include "effects/kernels/shiftChannelCtx.h"
#include "effects/kernels/shiftColorCtx.h"
#include "effects/kernels/skinToneCtx.h"
#include "effects/kernels/twoTonesCtx.h"
#include "platform/carbon/ColorPicker.h"

#include "support/testutils.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

using testsupport::contextPixels;
using testsupport::kernelApplied;
using testsupport::pixelContext;

namespace {

using Kernel = std::function<void(CGContext*)>;

// Both ends of the range, two mixed colours and a half covered pixel. The last one's channels stay
// below its alpha of 128, as premultiplied pixels require.
const std::vector<QRgb> kSamples{qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(10, 128, 250), qRgb(200, 40, 30),
                                 qRgba(60, 20, 100, 128)};

// The largest difference among red, green and blue. Alpha is left out, so a test that cares about
// it has to compare it separately.
int colourDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

TEST(ColorSpecialKernels, FormulasOnOpaquePixels)
{
    // Some rows sit right on a limit. For bw plus one, a tolerance of 20 percent is 51 levels:
    // (204, 51, 51) is exactly 51 from red in each channel and stays, while 200 is 55 away and
    // turns into the mean, (200 + 40 + 30) / 3 = 90. Darken brighten takes 50 as neutral for both
    // numbers, so 25 and 60 mean half gain and +51: 255 becomes 178.5, cut to 178. Shifting
    // channels wraps at 256: 250 + 25 = 275 gives 19.
    struct Case {
        const char* what;
        Kernel kernel;
        std::vector<QRgb> in, out;
    } cases[] = {
        {"bw plus one keeps pixels near red, greys the rest",
         [](CGContext* c) { BWPLUSONECTX_BWPLUSONEFX(c, 20, 1, 0, 0); },
         {qRgb(230, 40, 30), qRgb(200, 40, 30), qRgb(204, 51, 51)},
         {qRgb(230, 40, 30), qRgb(90, 90, 90), qRgb(204, 51, 51)}},
        {"bw plus one at its defaults greys all but pure white",
         [](CGContext* c) { BWPLUSONECTX_BWPLUSONEFX(c, 0, 1, 1, 1); },
         {qRgb(255, 255, 255), qRgb(255, 255, 254), qRgb(10, 20, 31)},
         {qRgb(255, 255, 255), qRgb(254, 254, 254), qRgb(20, 20, 20)}},
        {"darken brighten doubles, limited",
         [](CGContext* c) { DARKENBRIGHTENCTX_DARKENBRIGHTENFX(c, 100, 50); },
         {qRgb(10, 127, 128)},
         {qRgb(20, 254, 255)}},
        {"darken brighten with offset 0 is black",
         [](CGContext* c) { DARKENBRIGHTENCTX_DARKENBRIGHTENFX(c, 50, 0); },
         {qRgb(255, 128, 3)},
         {qRgb(0, 0, 0)}},
        {"darken brighten gain 0.5, offset +51",
         [](CGContext* c) { DARKENBRIGHTENCTX_DARKENBRIGHTENFX(c, 25, 60); },
         {qRgb(0, 101, 255)},
         {qRgb(51, 101, 178)}},
        {"hard contrast halfway to black or white",
         [](CGContext* c) { HARDCONTRASTCTX_HARDCONTRASTFX(c, 50, 50, 1, 1, 1, 0, 0, 0); },
         {qRgb(127, 127, 128), qRgb(128, 128, 128), qRgb(100, 0, 50)},
         {qRgb(63, 63, 64), qRgb(191, 191, 191), qRgb(50, 0, 25)}},
        {"hard contrast with no keep takes the colours",
         [](CGContext* c) { HARDCONTRASTCTX_HARDCONTRASTFX(c, 50, 0, 1, 0.5f, 0, 0, 0, 1); },
         {qRgb(127, 127, 128), qRgb(128, 128, 128)},
         {qRgb(0, 0, 255), qRgb(255, 127, 0)}},
        {"invert", [](CGContext* c) { INVERTCTX_INVERTFX(c); }, {qRgb(0, 100, 255)}, {qRgb(255, 155, 0)}},
        {"shift channels wrap",
         [](CGContext* c) { SHIFTCHANNELCTX_SHIFTCHANNELFX(c, 10, 50, 0); },
         {qRgb(250, 200, 7)},
         {qRgb(19, 71, 7)}},
        {"shift colour by 100 is minus one",
         [](CGContext* c) { SHIFTCOLORCTX_SHIFTCOLORFX(c, 100); },
         {qRgb(0, 1, 255)},
         {qRgb(255, 0, 254)}},
        {"two tones: black to the dark, white to the light colour",
         [](CGContext* c) { TWOTONESCTX_TWOTONESFX(c, 0, 0, 1, 1, 0, 0); },
         {qRgb(0, 0, 0), qRgb(255, 255, 255)},
         {qRgb(0, 0, 255), qRgb(255, 0, 0)}},
        {"monochrome in white at full intensity keeps black and white",
         [](CGContext* c) { MONOCHROMECTX_MONOCHROMEFX(c, 100, 1, 1, 1); },
         {qRgb(0, 0, 0), qRgb(255, 255, 255)},
         {qRgb(0, 0, 0), qRgb(255, 255, 255)}},
        {"coloured filter washes",
         [](CGContext* c) { COLOREDFILTERCTX_COLOREDFILTERFX(c, 1, 0, 0, 0.5f); },
         {qRgb(0, 0, 200)},
         {qRgb(128, 0, 100)}},
    };
    for (const Case& c : cases) {
        const std::vector<QRgb> got = kernelApplied(c.kernel, c.in);
        // Stops the test on a size mismatch, since the loop indexes both lists by the size of got.
        ASSERT_EQ(got.size(), c.out.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_LE(colourDistance(got[i], c.out[i]), 1) << c.what << " pixel " << i;
    }
}

// At the default key cyan, magenta and yellow grow by about 1.0915, limited to
// their range: dark channels stay dark instead of wrapping round to light.
TEST(ColorSpecialKernels, SkinToneScalesWithinTheRange)
{
    // For 200 the complement 55 grows to about 60.03, which leaves 194.97, cut to 194. For 10 the
    // complement 245 would grow to about 267; it is limited to 255 and gives 0, where wrapping
    // would give a light value.
    const std::vector<QRgb> in{qRgb(255, 0, 128), qRgb(200, 200, 200), qRgb(0, 0, 0), qRgb(10, 10, 10)};
    const std::vector<QRgb> out{qRgb(254, 0, 116), qRgb(194, 194, 194), qRgb(0, 0, 0), qRgb(0, 0, 0)};
    const std::vector<QRgb> got = kernelApplied(
        [](CGContext* c) { SKINTONECTX_SKINTONEFX(c, 50, 194 / 255.0f, 128 / 255.0f, 100 / 255.0f); }, in);
    // Compared exactly, with no slack, so a change in how the conversion cuts or rounds shows up
    // here.
    EXPECT_EQ(got, out);
}

// Neutral settings change nothing, translucent pixels included, and alpha always stays.
TEST(ColorSpecialKernels, NeutralSettingsAndAlpha)
{
    const Kernel neutral[] = {
        [](CGContext* c) { DARKENBRIGHTENCTX_DARKENBRIGHTENFX(c, 50, 50); },
        [](CGContext* c) { HARDCONTRASTCTX_HARDCONTRASTFX(c, 50, 100, 1, 1, 1, 0, 0, 0); },
        [](CGContext* c) { SHIFTCHANNELCTX_SHIFTCHANNELFX(c, 0, 0, 0); },
        [](CGContext* c) { COLOREDFILTERCTX_COLOREDFILTERFX(c, 1, 0, 0, 0); },
        [](CGContext* c) {
            // A single inversion isn't neutral, but the second must undo the first without any
            // loss, on the translucent sample too.
            INVERTCTX_INVERTFX(c);
            INVERTCTX_INVERTFX(c);
        },
    };
    // Passing the samples through a context first gives the pixels as a context stores them. Any
    // change seen afterwards is then the kernel's doing and not the storage's, which allows an
    // exact comparison.
    const std::vector<QRgb> premultiplied = contextPixels(pixelContext(int(kSamples.size()), 1, kSamples));
    for (const Kernel& kernel : neutral)
        EXPECT_EQ(kernelApplied(kernel, premultiplied), premultiplied);

    // Settings away from neutral, so that the pixels really are rewritten and keeping alpha isn't
    // a matter of doing nothing.
    const Kernel changing[] = {
        [](CGContext* c) { INVERTCTX_INVERTFX(c); },
        [](CGContext* c) { SHIFTCOLORCTX_SHIFTCOLORFX(c, 73); },
        [](CGContext* c) { DARKENBRIGHTENCTX_DARKENBRIGHTENFX(c, 90, 80); },
        [](CGContext* c) { BWPLUSONECTX_BWPLUSONEFX(c, 10, 0.5f, 0.5f, 0.5f); },
    };
    for (const Kernel& kernel : changing) {
        const std::vector<QRgb> got = kernelApplied(kernel, premultiplied);
        for (std::size_t i = 0; i < got.size(); ++i) {
            // On the half covered sample, inverting against 255 instead of its cover would turn 60
            // into 195, above the alpha of 128, and the check below would catch it.
            EXPECT_EQ(qAlpha(got[i]), qAlpha(premultiplied[i]));
            // Still a valid premultiplied pixel.
            EXPECT_LE(std::max({qRed(got[i]), qGreen(got[i]), qBlue(got[i])}), qAlpha(got[i]));
        }
    }
}

TEST(ColorSpecialKernels, FilterDefaultsOfTheEffects)
{
    // The step through RGB32 drops any transparency and the second conversion returns to the
    // premultiplied format, so the picture is fully opaque.
    const QImage picture = testsupport::gradientImage(24, 16)
                               .convertToFormat(QImage::Format_RGB32)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Draws into a new context for each kernel, so results don't build on one another, and returns
    // the image by value, so it can be used after the context is gone.
    auto after = [&](const Kernel& kernel) {
        CGContextRef c = testsupport::contextWithImage(picture);
        kernel(c);
        return *CGBitmapContextGetQImage(c);
    };
    // At strength 0 the filters still run, and their conversions may move a channel by one level.
    EXPECT_LE(testsupport::maxChannelDifference(after([](CGContext* c) { SEPIACTX_SEPIAFX(c, 0); }), picture), 1);
    EXPECT_LE(testsupport::maxChannelDifference(after([](CGContext* c) { MONOCHROMECTX_MONOCHROMEFX(c, 0, 1, 0, 0); }),
                                                picture),
              1);
    // Posterize at 0: two levels per channel.
    const QImage two = after([](CGContext* c) { POSTERIZECTX_POSTERIZEFX(c, 0); });
    // Collects the levels of all three channels over the whole picture. Comparing with the exact
    // set demands that both 0 and 255 turn up, so an image of one flat level would fail too.
    QSet<int> levels;
    for (int y = 0; y < two.height(); ++y)
        for (int x = 0; x < two.width(); ++x)
            levels.unite({qRed(two.pixel(x, y)), qGreen(two.pixel(x, y)), qBlue(two.pixel(x, y))});
    EXPECT_EQ(levels, (QSet<int>{0, 255}));
    // Sepia at full strength tints grey brown: red over green over blue.
    const QImage sepia = after([](CGContext* c) { SEPIACTX_SEPIAFX(c, 100); });
    // A pixel from the middle of the 24 × 16 picture. Only the order of the channels is checked,
    // not the exact tint.
    const QRgb mid = sepia.pixel(12, 8);
    EXPECT_GT(qRed(mid), qGreen(mid));
    EXPECT_GT(qGreen(mid), qBlue(mid));
}

// Dark areas lie flat at 0, the inside of a bright area rises to full height,
// and the field is opaque grey.
TEST(ColorSpecialKernels, EmbossLoftsTheBrightAreas)
{
    QImage picture(40, 40, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    // The white square covers 10 to 29 in both directions, leaving a black border 10 pixels wide
    // around it.
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            picture.setPixel(x, y, qRgb(255, 255, 255));
    CGContextRef c = testsupport::contextWithImage(picture);
    EMBOSSCTX_EMBOSSFX(c, 15);
    const QImage field = *CGBitmapContextGetQImage(c);
    // qRgb has an alpha of 255, so these two comparisons also check that the field is opaque.
    EXPECT_EQ(field.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(field.pixel(20, 20), qRgb(255, 255, 255));
    // The first column of the square, halfway down its left side. It must lie strictly between 0
    // and 255, which shows a slope and not a hard step; equal red and blue show that it is grey.
    const QRgb edge = field.pixel(10, 20);
    EXPECT_GT(qRed(edge), 0);
    EXPECT_LT(qRed(edge), 255);
    EXPECT_EQ(qRed(edge), qBlue(edge));
}

TEST(ColorSpecialKernels, CmyIsTheComplementOfRgb)
{
    CMYColor cmy;
    // Works on 16-bit channels by subtracting from 0xFFFF: 0x8000 becomes 0x7FFF. Subtracting
    // again gives back the start value without loss, so the way back can be compared exactly.
    RGB2CMY(RGBColor{0, 0x8000, 0xFFFF}, cmy);
    EXPECT_EQ(cmy, (CMYColor{0xFFFF, 0x7FFF, 0}));
    RGBColor rgb;
    CMY2RGB(cmy, rgb);
    EXPECT_EQ(rgb, (RGBColor{0, 0x8000, 0xFFFF}));
}

TEST(ColorSpecialKernels, NilContextIsLeftAlone)
{
    // There is nothing to compare afterwards; the test passes if these five calls return without
    // touching the null context.
    BWPLUSONECTX_BWPLUSONEFX(nullptr, 50, 1, 0, 0);
    INVERTCTX_INVERTFX(nullptr);
    SHIFTCOLORCTX_SHIFTCOLORFX(nullptr, 40);
    COLOREDFILTERCTX_COLOREDFILTERFX(nullptr, 1, 1, 1, 1);
    HARDCONTRASTCTX_HARDCONTRASTFX(nullptr, 50, 50, 1, 1, 1, 0, 0, 0);
}
