/*
 * Feeds short pixel lists through the colour kernels and compares the result with pixels worked
 * out beforehand. A Kernel wraps one call with its settings, kernelApplied runs it on the input,
 * and the tables pair input with expected output. The channel and sine formulas must match
 * exactly, while the hue, saturation and lightness kernel and the Core Image filters go through
 * near, which allows one level of rounding. On failure hex prints the pixels that came out.
 */
#include "effects/kernels/channelAdjustCtx.h"
#include "effects/kernels/colorAdjustCtx.h"
#include "effects/kernels/coreImageKernel.h"
#include "effects/kernels/exposureAdjustCtx.h"
#include "effects/kernels/gammaAdjustCtx.h"
#include "effects/kernels/hslCtx.h"
#include "effects/kernels/hueAdjustCtx.h"
#include "effects/kernels/sincosCtx.h"
#include "effects/kernels/whitePointCtx.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <numbers>
#include <vector>

using testsupport::contextPixels;
using testsupport::kernelApplied;
using testsupport::pixelContext;

namespace {

using Kernel = std::function<void(CGContext*)>;

// Each channel of each pixel within one level.
bool near(const std::vector<QRgb>& a, const std::vector<QRgb>& b)
{
    // Must come before the loop, which indexes b by the size of a.
    if (a.size() != b.size())
        return false;
    // The shifts pick blue, green, red and alpha in turn, so alpha is held to the same limit. The
    // casts to int let a difference go negative before abs: 99 against 100 passes, 98 against 100
    // fails.
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16, 24})
            if (std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)) > 1)
                return false;
    return true;
}

std::string hex(const std::vector<QRgb>& pixels)
{
    // Digits run alpha, red, green, blue: qRgb(100, 33, 7) prints as ff642107. There is no
    // padding, so a fully transparent pixel prints as a single 0.
    std::string text;
    for (QRgb p : pixels)
        text += QString::number(p, 16).toStdString() + " ";
    return text;
}

} // namespace

TEST(ColorKernels, OwnLoopFormulas)
{
    // Results are cut, not rounded: half of 201 is 100.5 and gives 100, a tenth of 99 is 9.9 and
    // gives 9. The two sine grey rows differ only in where the band starts, 0 against 50, so the
    // same pixel gives 92 inside it and 60 outside. The two sine colour rows likewise differ in
    // the band's end as well as in the pixel.
    struct Case {
        const char* what;
        Kernel kernel;
        std::vector<QRgb> in, out;
    } cases[] = {
        {"gains halve red only",
         [](CGContext* c) { CHANNELADJUSTCTX_CHANNELADJUSTCTXWITHDELTA(c, 50, 100, 100); },
         {qRgb(201, 33, 7)},
         {qRgb(100, 33, 7)}},
        {"gains of 0 and 10 percent cut toward zero",
         [](CGContext* c) { CHANNELADJUSTCTX_CHANNELADJUSTCTXWITHDELTA(c, 0, 10, 100); },
         {qRgb(200, 99, 7)},
         {qRgb(0, 9, 7)}},
        {"sine grey inside the band, plain grey outside",
         [](CGContext* c) { SINCOSCTX_SINBRTFX(c, 50, 0, 0, 100); },
         {qRgb(30, 60, 90)},
         {qRgb(92, 92, 92)}},
        {"sine grey band starting above the pixel",
         [](CGContext* c) { SINCOSCTX_SINBRTFX(c, 50, 0, 50, 100); },
         {qRgb(30, 60, 90)},
         {qRgb(60, 60, 60)}},
        // Red stays at sin 0, green at phase 1/2 peaks, blue at sin π falls to 0.
        {"sine colour by channel phase",
         [](CGContext* c) { SINCOSCTX_SINCOLORFX(c, 100, 0, 50, 0, 0, 100); },
         {qRgb(0, 0, 255)},
         {qRgb(0, 255, 0)}},
        {"sine colour leaves pixels outside the band",
         [](CGContext* c) { SINCOSCTX_SINCOLORFX(c, 100, 0, 50, 0, 0, 20); },
         {qRgb(200, 10, 90)},
         {qRgb(200, 10, 90)}},
    };
    // The kernel runs a second time only when the check fails, because the streamed message isn't
    // evaluated otherwise.
    for (const Case& c : cases)
        EXPECT_EQ(kernelApplied(c.kernel, c.in), c.out) << c.what << ": " << hex(kernelApplied(c.kernel, c.in));
}

TEST(ColorKernels, HueSaturationLightness)
{
    // A pure colour, a muted one, a grey without a hue and a near yellow, so the round trip
    // through hue is tried in different parts of the circle.
    const std::vector<QRgb> colours{qRgb(255, 0, 0), qRgb(30, 60, 90), qRgb(128, 128, 128), qRgb(250, 240, 10)};
    // All sliders at 50: a full turn less one step, saturation and lightness kept.
    EXPECT_TRUE(near(kernelApplied([](CGContext* c) { HSLCTX_HSLFX(c, 50, 50, 50); }, colours), colours));
    // These are percentages for the inner function, where 100 keeps saturation or lightness and
    // 100 of hue would be a full turn. Lightness is the middle of the largest and smallest
    // channel: (200, 100, 0) has (200 + 0) / 2 = 100, hence the grey of 100. Pure red has
    // lightness one half, so 200 percent takes it to white.
    struct Case {
        const char* what;
        float hue, saturation, lightness;
        QRgb in, out;
    } cases[] = {
        {"a third of a turn takes red to green", 100.0f / 3, 100, 100, qRgb(255, 0, 0), qRgb(0, 255, 0)},
        {"no saturation leaves the lightness grey", 0, 0, 100, qRgb(200, 100, 0), qRgb(100, 100, 100)},
        {"no lightness is black", 0, 100, 0, qRgb(200, 100, 50), qRgb(0, 0, 0)},
        {"double lightness of a mid red is white", 0, 100, 200, qRgb(255, 0, 0), qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        // Captures the row by reference, which holds because k is used only within this pass of
        // the loop.
        const Kernel k = [&c](CGContext* ctx) { HSLCTX_APPLYHSLFX(ctx, c.hue, c.saturation, c.lightness); };
        EXPECT_TRUE(near(kernelApplied(k, {c.in}), {c.out})) << c.what << ": " << hex(kernelApplied(k, {c.in}));
    }
}

TEST(ColorKernels, OwnLoopsKeepAlphaAndStayWithinIt)
{
    // Channels are premultiplied, so none may exceed alpha. Tripling red gives 300, far above 128,
    // which makes the limit matter; the second pixel has no cover and must stay empty.
    const std::vector<QRgb> translucent{qRgba(100, 60, 20, 128), qRgba(0, 0, 0, 0)};
    const Kernel kernels[] = {
        [](CGContext* c) { CHANNELADJUSTCTX_CHANNELADJUSTCTXWITHDELTA(c, 300, 300, 300); },
        [](CGContext* c) { HSLCTX_APPLYHSLFX(c, 0, 100, 200); },
        [](CGContext* c) { SINCOSCTX_SINBRTFX(c, 50, 50, 0, 100); },
        [](CGContext* c) { SINCOSCTX_SINCOLORFX(c, 50, 50, 50, 50, 0, 100); },
    };
    for (const Kernel& kernel : kernels) {
        const std::vector<QRgb> out = kernelApplied(kernel, translucent);
        EXPECT_EQ(qAlpha(out[0]), 128);
        EXPECT_LE(std::max({qRed(out[0]), qGreen(out[0]), qBlue(out[0])}), 128) << hex(out);
        EXPECT_EQ(out[1], 0u);
        // No expectation follows: the kernel only has to return when given no context.
        kernel(nullptr);
    }
}

// Slider values through the kernels' formulas, checked on the working-space filters.
TEST(ColorKernels, FilterAdjustmentsFromSliderValues)
{
    // Expected values follow from converting sRGB to linear light, applying the setting and
    // converting back. Brightness 55 adds 0.1 to black, and linear 0.1 encodes to 89. One stop up
    // doubles 128's linear 0.216 to 0.432, which is 176. Green without saturation keeps its
    // luminance of about 0.715, which is 220. The white point's 0.5 is itself converted, to about
    // 0.214, so 200 falls to 99 and not to the 146 that plain halving gives.
    struct Case {
        const char* what;
        Kernel kernel;
        std::vector<QRgb> in, out;
    } cases[] = {
        {"colour adjust defaults change nothing",
         [](CGContext* c) { COLORADJUSTCTX_COLORADJUSTFX(c, 50, 50, 20); },
         {qRgb(30, 60, 90), qRgb(250, 5, 128)},
         {qRgb(30, 60, 90), qRgb(250, 5, 128)}},
        {"brightness 55 adds a tenth in linear light",
         [](CGContext* c) { COLORADJUSTCTX_COLORADJUSTFX(c, 50, 55, 20); },
         {qRgb(0, 0, 0)},
         {qRgb(89, 89, 89)}},
        {"no saturation gives grey",
         [](CGContext* c) { COLORADJUSTCTX_COLORADJUSTFX(c, 0, 50, 20); },
         {qRgb(0, 255, 0)},
         {qRgb(220, 220, 220)}},
        {"exposure 100 is one stop up",
         [](CGContext* c) { EXPOSUREADJUSTCTX_EXPOSUREADJUSTFX(c, 100); },
         {qRgb(128, 128, 128)},
         {qRgb(176, 176, 176)}},
        {"exposure 0 is one stop down",
         [](CGContext* c) { EXPOSUREADJUSTCTX_EXPOSUREADJUSTFX(c, 0); },
         {qRgb(200, 200, 200)},
         {qRgb(146, 146, 146)}},
        {"gamma 100 is the power 3",
         [](CGContext* c) { GAMMAADJUSTCTX_GAMMAADJUSTFX(c, 100); },
         {qRgb(200, 200, 200)},
         {qRgb(121, 121, 121)}},
        {"gamma 31 is about neutral",
         [](CGContext* c) { GAMMAADJUSTCTX_GAMMAADJUSTFX(c, 31); },
         {qRgb(30, 60, 90)},
         {qRgb(30, 60, 90)}},
        {"hue turns leave greys",
         [](CGContext* c) { HUEADJUSTCTX_HUEADJUSTFX(c, 37); },
         {qRgb(77, 77, 77), qRgb(255, 255, 255)},
         {qRgb(77, 77, 77), qRgb(255, 255, 255)}},
        {"hue 100 is nearly a full turn",
         [](CGContext* c) { HUEADJUSTCTX_HUEADJUSTFX(c, 100); },
         {qRgb(200, 30, 60)},
         {qRgb(200, 30, 60)}},
        {"white point (1, 0.5, 0) scales the channels in linear light",
         [](CGContext* c) { WHITEPOINTCTX_WHITEPOINTFX(c, 1, 0.5f, 0); },
         {qRgb(200, 200, 200)},
         {qRgb(200, 99, 0)}},
        {"the white point's default white changes nothing",
         [](CGContext* c) { WHITEPOINTCTX_WHITEPOINTFX(c, 1, 1, 1); },
         {qRgb(30, 60, 90)},
         {qRgb(30, 60, 90)}},
    };
    // One level of slack is needed because the filters compute in floating point and round on the
    // way back to 8 bits.
    for (const Case& c : cases)
        EXPECT_TRUE(near(kernelApplied(c.kernel, c.in), c.out)) << c.what << ": " << hex(kernelApplied(c.kernel, c.in));
}

TEST(ColorKernels, ColourFiltersByTheirReferenceChecks)
{
    // Builds a kernel that sets a single input and leaves the filter's others at their defaults.
    // Capturing by copy matters, as the kernel is run after this call has returned.
    const auto filter = [](const char* name, QString key, CIValue value) {
        return Kernel([=](CGContext* c) { applyCoreImageFilter(c, name, {{key, value}}); });
    };
    // Contrast 2 doubles the distance from linear 0.5: 128 is linear 0.216, falls below 0 and is
    // limited to black, while 200 goes from 0.578 to 0.655, which is 212. For gamma, 64 is linear
    // 0.051, whose square root 0.226 encodes to 131. In the last row, drawing over the old pixel
    // instead of replacing it would raise alpha from 128 to about 192.
    struct Case {
        const char* what;
        Kernel kernel;
        std::vector<QRgb> in, out;
    } cases[] = {
        {"contrast 2 pivots at linear one half",
         filter("CIColorControls", "inputContrast", 2.0),
         {qRgb(128, 128, 128), qRgb(200, 200, 200)},
         {qRgb(0, 0, 0), qRgb(212, 212, 212)}},
        {"a third of a turn takes red to green and green to blue",
         filter("CIHueAdjust", "inputAngle", 2 * std::numbers::pi / 3),
         {qRgb(255, 0, 0), qRgb(0, 255, 0)},
         {qRgb(0, 255, 0), qRgb(0, 0, 255)}},
        {"gamma keeps black and white",
         filter("CIGammaAdjust", "inputPower", 0.5),
         {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(64, 64, 64)},
         {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(131, 131, 131)}},
        // The output replaces the pixels it covers, so a translucent picture keeps its cover.
        {"translucent output replaces the old pixel",
         filter("CIExposureAdjust", "inputEV", 0.0),
         {qRgba(60, 30, 0, 128)},
         {qRgba(60, 30, 0, 128)}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(kernelApplied(c.kernel, c.in), c.out)) << c.what << ": " << hex(kernelApplied(c.kernel, c.in));
}
