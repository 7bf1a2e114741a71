/*
 * Checks the combined looks by properties that can be worked out by hand: where a picture stays
 * sharp, how many rows the bars cover, how dark the corners get. For the looks built on blurs,
 * RecordingFilters replaces the Core Image filters, noting the inputs they receive and painting
 * flat magenta, so a pixel's colour tells how much blur reached it. The recorder has to exist
 * before the effect is applied and removes its replacements when destroyed. Instant film is
 * instead compared with a reference drawn from pane images.
 */
#include "effects/kernels/coreImageKernel.h"
#include "effects/kernels/fxUtils.h"
#include "effects/kernels/instantColorFilmCtx.h"
#include "effects/kernels/shadermanager.h"
#include "effects/types/UCombinedFx.h"
#include "support/fakes.h"
#include "support/fxtestutils.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using testsupport::newFx;
using testsupport::setParameters;

// The two colours are 165 apart in red and blue and 90 in green, so even a partial mix of them can
// be measured.
const QRgb kGrey = qRgb(90, 90, 90), kMagenta = qRgb(255, 0, 255);

// What a kernel handed the filters that stand in for the built-in ones.
struct FilterCall {
    QString filter;
    // In the order the recorder reads them: saturation, brightness and contrast for colour
    // controls, a single radius or amount for a blur.
    std::vector<double> numbers;
    // Filled in for zoom blur only; the other filters leave it at zero.
    CIVector centre;
};

// Colour controls pass the picture through; each blur covers it with flat magenta.
class RecordingFilters {
public:
    RecordingFilters()
    {
        const auto magenta = [](const CIFilterInputs& in) {
            // The replacement has the size of the filter's input, so it covers the same pixels as
            // a real blur of that area.
            const QRect area = in.image("inputImage")->pixelExtent();
            return CIImage::imageWithCGImage(
                CGImageCreateWithQImage(testsupport::solidImage(area.width(), area.height(), kMagenta)));
        };
        setCoreImageFilterStandIns({
            {"CIColorControls",
             {{},
              [this](const CIFilterInputs& in) {
                  calls.push_back(
                      {"CIColorControls",
                       {in.number("inputSaturation"), in.number("inputBrightness"), in.number("inputContrast")},
                       {}});
                  // Returning the input unchanged keeps the picture grey, so sharp pixels can be
                  // compared with kGrey whatever boost was asked for.
                  return in.image("inputImage");
              }}},
            {"CIGaussianBlur",
             {{},
              [this, magenta](const CIFilterInputs& in) {
                  calls.push_back({"CIGaussianBlur", {in.number("inputRadius")}, {}});
                  return magenta(in);
              }}},
            {"CIZoomBlur",
             {{},
              [this, magenta](const CIFilterInputs& in) {
                  calls.push_back({"CIZoomBlur", {in.number("inputAmount")}, in.vector("inputCenter")});
                  return magenta(in);
              }}},
        });
    }
    // The replacements are global and capture this object, so they must be gone before its call
    // list is.
    ~RecordingFilters() { setCoreImageFilterStandIns({}); }
    // A copy would not receive any calls, since the lambdas point to the original, and its
    // destructor would remove the replacements while the original still needs them.
    RecordingFilters(const RecordingFilters&) = delete;
    RecordingFilters& operator=(const RecordingFilters&) = delete;

    std::vector<FilterCall> calls;
};

// The largest channel difference of one pixel from a colour.
int distance(QRgb a, QRgb b)
{
    // Alpha is not compared.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

QImage applied(TFxGeneric& fx, const QImage& picture)
{
    return testsupport::imageAfterKernel([&](CGContext* c) { fx.applyFxToContext(c); }, picture);
}

class CombinedFx : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

} // namespace

TEST_F(CombinedFx, TiltShiftBoostsBlursAndKeepsASharpBand)
{
    struct Case {
        const char* what;
        float s1, s2;
        // Pixels (x, y from the top) that stay sharp, and pixels that take the blur.
        std::vector<QPoint> sharp, blurred;
    };
    const Case cases[] = {
        {"defaults: a level band across the middle", 50, 50, {{0, 19}, {39, 20}}, {{20, 0}, {20, 12}, {20, 39}}},
        {"s2 0: the band a quarter from the top", 50, 0, {{0, 9}, {39, 10}}, {{20, 0}, {20, 20}, {20, 39}}},
        {"s1 25: the band turned upright", 25, 50, {{19, 0}, {20, 39}}, {{0, 20}, {12, 20}, {39, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each case, so that calls starts empty and the indexes below refer to
        // this drawing alone.
        RecordingFilters filters;
        auto fx = newFx<TFxTiltShift>();
        fx->setProperty("s1", c.s1);
        fx->setProperty("s2", c.s2);
        const QImage out = applied(*fx, testsupport::solidImage(40, 40, kGrey));

        // Stops here if the count is wrong, because the lines below index the calls: two colour
        // control passes, then the blur.
        ASSERT_EQ(filters.calls.size(), 3u);
        const std::vector<double> first{1.8, 0.48, 2.2}, second{1.8, 0.016, 1.0};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(filters.calls[0].numbers[i], first[i], 1e-6) << i;
            EXPECT_NEAR(filters.calls[1].numbers[i], second[i], 1e-6) << i;
        }
        EXPECT_EQ(filters.calls[2].filter, QStringLiteral("CIGaussianBlur"));
        // 84 percent of a hundredth of the diagonal over √2 (40 for 40 × 40).
        EXPECT_NEAR(filters.calls[2].numbers[0], 0.84 * 0.4, 1e-6);
        // Pixels beside the middle of the band may already take a little blur. Grey and magenta
        // are at most 165 apart, so 25 allows a mix of about 15 percent; the blurred pixels below
        // must be magenta exactly.
        for (const QPoint& p : c.sharp)
            EXPECT_LE(distance(out.pixel(p), kGrey), 25) << p.x() << "," << p.y();
        for (const QPoint& p : c.blurred)
            EXPECT_EQ(out.pixel(p), kMagenta) << p.x() << "," << p.y();
    }
}

TEST_F(CombinedFx, LensBabyAndRaceZoomKeepTheSpotSharpWhereS4AndS5PutIt)
{
    // The spot a quarter across and a quarter down, at most 10 percent of the diagonal wide.
    for (const TFxGenericRef& fx : {TFxGenericRef(newFx<TFxLensBaby>()), TFxGenericRef(newFx<TFxRaceZoom>())}) {
        SCOPED_TRACE(fx->archiveClassName().toStdString());
        RecordingFilters filters;
        fx->setProperty("s4", 25.0f);
        fx->setProperty("s5", 25.0f);
        const QImage out = applied(*fx, testsupport::solidImage(40, 40, kGrey));
        // On a 40 × 40 picture, 25 percent puts the spot at pixel (10, 10). Its width limit is a
        // tenth of the diagonal of 56.6, about 5.7 pixels, so even the corner (0, 0), about 14
        // pixels away, lies well outside.
        EXPECT_LE(distance(out.pixel(10, 10), kGrey), 25);
        for (const QPoint& p : {QPoint(30, 30), QPoint(10, 30), QPoint(30, 10), QPoint(0, 0)})
            EXPECT_EQ(out.pixel(p), kMagenta) << p.x() << "," << p.y();
        ASSERT_EQ(filters.calls.size(), 1u);
        // Tells the two looks apart by the filter they called; only a zoom blur has a centre to
        // check.
        if (filters.calls[0].filter == QStringLiteral("CIZoomBlur")) {
            // Centred on the spot, y up; s1 20 is 16 percent of the streak length.
            EXPECT_NEAR(filters.calls[0].centre.x, 10, 1e-9);
            // The spot lies 10 rows from the top, which is 40 − 10 = 30 when counted from the
            // bottom.
            EXPECT_NEAR(filters.calls[0].centre.y, 30, 1e-9);
            // 56.57 × 16 / 5000 is about 0.181.
            EXPECT_NEAR(filters.calls[0].numbers[0], std::hypot(40, 40) * 16 / 5000, 1e-5);
        }
    }
}

TEST_F(CombinedFx, MovieBarsCoverS4PercentOfAThirdAtTopAndBottom)
{
    struct Case {
        float s4;
        int barRows;
    };
    // 30 rows: a third is 10.
    for (const Case c : {Case{0, 0}, Case{50, 5}, Case{100, 10}}) {
        auto fx = newFx<TFxMovie>();
        fx->setProperty("s4", c.s4);
        const QImage out = applied(*fx, testsupport::solidImage(20, 30, qRgb(200, 190, 180)));
        for (int y = 0; y < 30; ++y) {
            // For s4 50 the bars are rows 0 to 4 and 25 to 29. The comparison works both ways: bar
            // rows must be pure black and no other row may be, which the light picture makes easy
            // to tell.
            const bool bar = y < c.barRows || y >= 30 - c.barRows;
            EXPECT_EQ(out.pixel(10, y) == qRgb(0, 0, 0), bar) << "s4 " << c.s4 << " row " << y;
        }
    }
}

TEST_F(CombinedFx, LomoHolgaAtFullFadeLeavesNoColour)
{
    auto fx = newFx<TFxLomoHolga>();
    fx->setProperty("s2", 100.0f);
    const QImage out = applied(*fx, testsupport::distinctPicture(24, 24));
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // Without colour the three channels are equal, so green and blue are compared with
            // red, allowing one level for rounding.
            const QRgb p = out.pixel(x, y);
            ASSERT_LE(distance(p, qRgb(qRed(p), qRed(p), qRed(p))), 1) << x << "," << y;
        }
}

TEST_F(CombinedFx, VignetteDarkensTheCornersByItsStrengthOnly)
{
    auto fx = newFx<TFxVignette>();
    const QImage picture = testsupport::solidImage(40, 30, qRgb(200, 200, 200));
    const QImage out = applied(*fx, picture);
    EXPECT_EQ(out.pixel(20, 15), qRgb(200, 200, 200));
    EXPECT_LT(qRed(out.pixel(0, 0)), 120);
    // With strength 0 the result must equal the input exactly, so the look may not change the
    // picture in any other way.
    fx->setProperty("s3", 0.0f);
    EXPECT_EQ(testsupport::maxChannelDifference(applied(*fx, picture), picture), 0);
}

// The panes are fills: what drawing pane images gave, within the images' own
// rounding (Qt blends images in exclusion mode up to 2 levels off the exact value).
TEST_F(CombinedFx, InstantFilmFillsGiveThePixelsOfPaneImages)
{
    const QImage translucent = testsupport::gradientImage(30, 20);
    const QImage opaque =
        translucent.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The reference: the same layers drawn as images. Each layer blends with what the earlier ones
    // left, so the order of the panes, with the vignette last, is part of the expected result.
    const auto withPaneImages = [](CGContext* c) {
        const CGRect whole = fxContextRect(c);
        const struct {
            RGBColor colour;
            SInt16 mode;
            float alpha;
        } panes[] = {{{0x0707, 0x0101, 0x4242}, 11, 1},
                     {{0xDEDE, 0x9B9B, 0x8282}, 8, 0.75f},
                     {{0xFEFE, 0xD1D1, 0xEBEB}, 8, 0.5f},
                     {{0x0707, 0x0000, 0x4444}, 11, 1}};
        for (const auto& pane : panes)
            FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(c, FXUTILS_CREATECOLORPANE(whole, pane.colour), pane.mode,
                                                            pane.alpha);
        FXUTILS_DRAWIMAGEINCONTEXTWITHBLENDMODEANDALPHA(c, FXUTILS_CREATEVIGNETTEIMAGE(whole, 33, 100), 1, 1);
    };
    for (const QImage* picture : {&opaque, &translucent})
        EXPECT_LE(testsupport::maxChannelDifference(
                      testsupport::imageAfterKernel(INSTANTCOLORFILMCTX_INSTANTCOLORFILMFX, *picture),
                      testsupport::imageAfterKernel(withPaneImages, *picture)),
                  3);

    // A fill in exclusion mode is the exact blend, rounded: b + s − 2bs.
    std::vector<QRgb> greys;
    // Eighteen greys from 0 to 255, both ends included.
    for (int level = 0; level < 256; level += 15)
        greys.push_back(qRgb(level, level, level));
    const auto out = testsupport::kernelApplied(
        [](CGContext* c) {
            fxFillWithBlendModeAndAlpha(c, RGBColor{0xDEDE, 0xDEDE, 0xDEDE}, 11, 1);
        },
        greys);
    for (std::size_t i = 0; i < greys.size(); ++i) {
        // 0xDEDE of 0xFFFF is the same fraction as 222 of 255. Grey 90 gives 0.353 + 0.871 − 2 ×
        // 0.307, about 0.609 or 155.3, so 155 is expected; a tolerance of 0.5 admits nothing but
        // correct rounding.
        const double b = qRed(greys[i]) / 255.0, s = 222 / 255.0;
        EXPECT_NEAR(qRed(out[i]), (b + s - 2 * b * s) * 255, 0.5) << qRed(greys[i]);
    }
}

TEST_F(CombinedFx, MovieGrainSwitchRoundTripsAndChangesThePicture)
{
    auto fx = newFx<TFxMovie>();
    EXPECT_FALSE(fx->useGrain);
    const QImage picture = testsupport::distinctPicture(32, 32);
    // Drawn before the switch is turned on, as the picture without grain to compare with.
    const QImage plain = applied(*fx, picture);
    fx->setProperty("useGrain", true);
    EXPECT_GT(testsupport::maxChannelDifference(applied(*fx, picture), plain), 0);
    // Decoded as TFxMovie because useGrain is not a field of the common base. The archive is made
    // while the switch is on, since false is also the starting value and would prove nothing.
    const auto decoded = testsupport::roundTripFx<TFxMovie>(fx);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->useGrain);
    // Reset comes last, after the archive has taken the switched-on state.
    fx->resetFX();
    EXPECT_FALSE(fx->useGrain);
}
