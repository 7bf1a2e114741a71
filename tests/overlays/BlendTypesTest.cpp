#include "overlays/UBlendObjects.h"

#include "overlays/kernels/pageCurlCtx.h"
#include "platform/appkit/NSColorWell.h"
#include "support/fakes.h"
#include "support/overlaytestutils.h"
#include "support/testutils.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/CGcommonprocs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::OverlayParameters;

template <class T>
std::shared_ptr<T> newBlend()
{
    auto blend = std::make_shared<T>();
    blend->initWithNibName(blend->myNibName());
    UBLENDOBJECTS_LOADBLEND(blend.get());
    return blend;
}

CGContextRef greyContext(int width, int height)
{
    return CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(CGRectMake(0, 0, width, height), true);
}

// The mask the blend draws into a grey context of that size.
QImage maskOf(TBlendGeneric& blend, int width, int height)
{
    CGContextRef mask = greyContext(width, height);
    // Whatever the context held before must not show.
    CGBitmapContextGetQImage(mask)->fill(77);
    blend.applyBlendToContext(mask);
    return CGBitmapContextGetQImage(mask)->copy();
}

// The composite after the blend's transformation.
QImage transformed(TBlendGeneric& blend, const QImage& picture)
{
    CGContextRef composite = testsupport::contextWithImage(picture);
    blend.applyImageTransformationForBlend(composite);
    return CGBitmapContextGetQImage(composite)->copy();
}

int level(const QImage& mask, int x, int y) { return mask.constScanLine(y)[x]; }
int grey(const QImage& mask, int x, int yUp) { return level(mask, x, mask.height() - 1 - yUp); }
QRgb at(const QImage& image, int x, int yUp) { return image.pixel(x, image.height() - 1 - yUp); }

QImage uniformMask(int width, int height, int level)
{
    QImage mask(width, height, QImage::Format_Grayscale8);
    mask.fill(uchar(level));
    return mask;
}

// The grey levels of a mask's pixels; -1 for a mask that is not one level.
int levelOf(const QImage& mask)
{
    const int first = level(mask, 0, 0);
    return mask == uniformMask(mask.width(), mask.height(), first) ? first : -1;
}

class BlendTypes : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

} // namespace

TEST_F(BlendTypes, OpaqueAndFixedAlphaFillTheWholeMask)
{
    auto opaque = newBlend<TBlendOpaque>();
    for (const OverlayParameters& s : {OverlayParameters{}, OverlayParameters{0, 50, 100, 7, 7, 7, 7, 7}}) {
        testsupport::setParameters(*opaque, s);
        EXPECT_EQ(levelOf(maskOf(*opaque, 31, 17)), 255);
    }
    EXPECT_FALSE(opaque->requiresImageTransformation());

    auto fixed = newBlend<TBlendFixedAlpha>();
    const std::pair<float, int> cases[] = {{0, 255}, {100, 0}, {25, 191}};
    for (const auto& [s1, expected] : cases) {
        fixed->s1 = s1;
        EXPECT_NEAR(levelOf(maskOf(*fixed, 31, 17)), expected, 1) << s1;
    }
}

TEST_F(BlendTypes, GradientBlendsDrawTheirRampsFromTransparentToOpaque)
{
    // The defaults run from black on the left to white on the right; the dual one
    // keeps only the middle band, the oval its centre.
    auto directional = newBlend<TBlendDirectional>();
    const QImage ramp = maskOf(*directional, 200, 100);
    EXPECT_EQ(grey(ramp, 0, 50), 0);
    EXPECT_EQ(grey(ramp, 199, 50), 255);

    auto dual = newBlend<TBlendDualDirectional>();
    const QImage band = maskOf(*dual, 200, 100);
    EXPECT_EQ(grey(band, 0, 50), 0);
    EXPECT_EQ(grey(band, 199, 50), 0);
    EXPECT_GT(grey(band, 100, 50), 200);

    auto oval = newBlend<TBlendOvalGradient>();
    const QImage spot = maskOf(*oval, 200, 100);
    EXPECT_EQ(grey(spot, 100, 50), 255);
    EXPECT_EQ(grey(spot, 0, 0), 0);
}

// A document may hold any finite number: decoded, it is held to ±10,000, where
// every gradient still draws its mask.
TEST_F(BlendTypes, GradientBlendsDecodedWithHugeValuesDrawTheirMasks)
{
    const std::shared_ptr<TBlendGeneric> blends[] = {newBlend<TBlendDirectional>(), newBlend<TBlendDualDirectional>(),
                                                     newBlend<TBlendOvalGradient>()};
    for (const auto& blend : blends)
        for (int i = 0; i < TOverlayGeneric::kParameters; ++i)
            for (const float huge : {1e30f, -1e30f}) {
                SCOPED_TRACE(::testing::Message()
                             << blend->myNibName().toStdString() << " s" << i + 1 << " = " << huge);
                blend->setDefaultValues();
                OverlayParameters s = testsupport::parametersOf(*blend);
                s[std::size_t(i)] = huge;
                testsupport::setParameters(*blend, s);
                const auto decoded =
                    std::dynamic_pointer_cast<TBlendGeneric>(testsupport::roundTripOverlay(blend).object);
                ASSERT_TRUE(decoded);
                const QImage mask = maskOf(*decoded, 40, 30);
                EXPECT_NE(mask, uniformMask(40, 30, 77)) << "nothing drawn";
                s[std::size_t(i)] = huge > 0 ? 10000 : -10000;
                testsupport::setParameters(*blend, s);
                EXPECT_EQ(mask, maskOf(*blend, 40, 30));
            }
}

TEST_F(BlendTypes, PerspectiveDefaultsLeaveCompositeAndMaskBitForBit)
{
    auto perspective = newBlend<TBlendPerspectiveProject>();
    EXPECT_TRUE(perspective->requiresImageTransformation());
    const QImage picture = testsupport::distinctPicture(64, 48);
    EXPECT_EQ(transformed(*perspective, picture), picture);
    EXPECT_EQ(levelOf(maskOf(*perspective, 64, 48)), 255);
}

// s1 = 0 draws the top edge to the point (W/2, H): the triangles beside it are
// black in the composite as in the mask.
TEST_F(BlendTypes, PerspectiveWithoutATopEdgeDrawsATriangle)
{
    auto perspective = newBlend<TBlendPerspectiveProject>();
    perspective->s1 = 0;
    const QImage composite = transformed(*perspective, testsupport::distinctPicture(80, 60));
    const QImage mask = maskOf(*perspective, 80, 60);
    for (const QPoint corner : {QPoint(2, 57), QPoint(77, 57)}) {
        EXPECT_EQ(at(composite, corner.x(), corner.y()), 0xFF000000u);
        EXPECT_EQ(grey(mask, corner.x(), corner.y()), 0);
    }
    EXPECT_EQ(grey(mask, 40, 30), 255);
    EXPECT_EQ(grey(mask, 2, 1), 255);
    EXPECT_EQ(grey(mask, 40, 58), 255);
}

// The shifts are an eighth of a side: on 160 × 120, 20 pixels across and 15 up.
TEST_F(BlendTypes, PerspectiveShiftsMoveTheCornersByAnEighth)
{
    auto perspective = newBlend<TBlendPerspectiveProject>();
    perspective->s5 = 100;
    const QImage across = maskOf(*perspective, 160, 120);
    // The top edge runs from x = 20 to 180, the bottom one from −20 to 140.
    EXPECT_EQ(grey(across, 18, 119), 0);
    EXPECT_EQ(grey(across, 22, 119), 255);
    EXPECT_EQ(grey(across, 159, 119), 255);
    EXPECT_EQ(grey(across, 0, 0), 255);
    EXPECT_EQ(grey(across, 138, 0), 255);
    EXPECT_EQ(grey(across, 142, 0), 0);

    perspective->s5 = 50;
    perspective->s6 = 0;
    const QImage up = maskOf(*perspective, 160, 120);
    // The left edge runs from y = −15 to 105, the right one from 15 to 135.
    EXPECT_EQ(grey(up, 0, 107), 0);
    EXPECT_EQ(grey(up, 0, 103), 255);
    EXPECT_EQ(grey(up, 0, 0), 255);
    EXPECT_EQ(grey(up, 159, 13), 0);
    EXPECT_EQ(grey(up, 159, 17), 255);
    EXPECT_EQ(grey(up, 159, 119), 255);
}

// Sliders that fold the quadrilateral into a line, a point or across itself.
TEST_F(BlendTypes, DegeneratePerspectivesDrawWellFormedPixels)
{
    auto perspective = newBlend<TBlendPerspectiveProject>();
    const OverlayParameters cases[] = {
        {0, 0, 100, 100, 50, 50},      {100, 100, 0, 0, 50, 50},       {0, 0, 0, 0, 50, 50},
        {100, 100, 100, 100, 0, 0},    {100, 100, 100, 100, 100, 100}, {0, 100, 100, 0, 0, 100},
        {-100, 100, 100, 100, 100, 0}, {100, -100, -100, 100, 0, 100},
    };
    const QImage picture = testsupport::distinctPicture(40, 30);
    for (const OverlayParameters& s : cases) {
        testsupport::setParameters(*perspective, s);
        const QImage composite = transformed(*perspective, picture);
        EXPECT_TRUE(testsupport::colourWithinAlpha(composite));
        EXPECT_EQ(composite.size(), picture.size());
        maskOf(*perspective, 40, 30);
    }
    // Both edges without width: a line down the middle, black beside it.
    testsupport::setParameters(*perspective, {0, 0, 100, 100, 50, 50});
    const QImage line = maskOf(*perspective, 40, 30);
    for (int y = 0; y < 30; ++y) {
        EXPECT_EQ(grey(line, 18, y), 0);
        EXPECT_EQ(grey(line, 21, y), 0);
    }
}

TEST_F(BlendTypes, InvisibleFrameDrawsFourStripsOfItsTransparency)
{
    auto frame = newBlend<TBlendInvisibleFrame>();
    // D = 1250: b = 1250 / (2√2) × 10 / 200 = 22.1, about D × 0.0177.
    const QImage border = maskOf(*frame, 1000, 750);
    for (const QPoint p : {QPoint(21, 375), QPoint(978, 375), QPoint(500, 21), QPoint(500, 728)})
        EXPECT_EQ(grey(border, p.x(), p.y()), 0) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(23, 375), QPoint(976, 375), QPoint(500, 23), QPoint(500, 726)})
        EXPECT_EQ(grey(border, p.x(), p.y()), 255) << p.x() << "," << p.y();

    frame->s2 = 50;
    EXPECT_NEAR(grey(maskOf(*frame, 1000, 750), 5, 5), 128, 1);
    frame->s2 = 0;
    EXPECT_EQ(levelOf(maskOf(*frame, 1000, 750)), 255);
    frame->s2 = 100;
    frame->s1 = 0;
    EXPECT_EQ(levelOf(maskOf(*frame, 1000, 750)), 255);
}

// Where the page has uncovered the background the composite is white and the mask black.
TEST_F(BlendTypes, PageCurlUncoversWhiteInTheCompositeAndBlackInTheMask)
{
    auto curl = newBlend<TBlendPageCurl>();
    const QImage picture = testsupport::distinctPicture(120, 90);
    const QImage composite = transformed(*curl, picture);
    const QImage mask = maskOf(*curl, 120, 90);
    int uncovered = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) {
            const int shown = level(mask, x, y);
            if (shown == 0) {
                ++uncovered;
                ASSERT_EQ(composite.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
            } else if (shown == 255) {
                ASSERT_NE(composite.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
            }
        }
    // The defaults turn the lower left corner a quarter of the way.
    EXPECT_GT(uncovered, 0);
    EXPECT_EQ(grey(mask, 0, 0), 0);
    EXPECT_EQ(grey(mask, 119, 89), 255);
    EXPECT_EQ(at(composite, 119, 89), at(picture, 119, 89));
}

TEST_F(BlendTypes, PageCurlAtItsEndsAtEveryAngleAndOnExtremeSizes)
{
    auto curl = newBlend<TBlendPageCurl>();
    const QImage picture = testsupport::distinctPicture(50, 40);
    for (const float direction : {0.0f, 14.0f, 25.0f, 50.0f, 75.0f, 100.0f}) {
        SCOPED_TRACE(direction);
        curl->s2 = direction;
        curl->s1 = 0;
        EXPECT_EQ(transformed(*curl, picture), picture);
        EXPECT_EQ(levelOf(maskOf(*curl, 50, 40)), 255);
        curl->s1 = 100;
        EXPECT_EQ(transformed(*curl, picture), testsupport::solidImage(50, 40, 0xFFFFFFFF));
        EXPECT_EQ(levelOf(maskOf(*curl, 50, 40)), 0);
    }
    // No radius (clamped to a hundredth of a pixel), one pixel, a long strip.
    testsupport::setParameters(*curl, {25, 14, 0, 7});
    for (const QSize size : {QSize(1, 1), QSize(40000, 2), QSize(50, 40)}) {
        const QImage out = transformed(*curl, testsupport::distinctPicture(size.width(), size.height()));
        EXPECT_TRUE(testsupport::colourWithinAlpha(out));
        EXPECT_EQ(maskOf(*curl, size.width(), size.height()).size(), size);
    }
}

TEST_F(BlendTypes, PageCurlOfNoPictureIsNothing)
{
    const CGImageRef white = CGCOMMONPROCS_CREATESOLIDRGBCOLORIMAGE(CGRectMake(0, 0, 4, 4), 1, 1, 1, 1);
    for (const CGRect rect : {CGRectMake(0, 0, 0, 0), CGRectMake(0, 0, 0.5, 10), CGRectMake(0, 0, 10, 0.9)})
        EXPECT_FALSE(PAGECURLCTX_CREATEPAGECURLPROJECTION(white, white, white, white, rect, 25, 14, 7));
    EXPECT_TRUE(PAGECURLCTX_CREATEPAGECURLPROJECTION(white, white, white, white, CGRectMake(0, 0, 1, 1), 25, 14, 7));
    // A 0 × 0 context cannot be had: the blend gets nil and draws nothing.
    EXPECT_FALSE(greyContext(0, 0));
    auto curl = newBlend<TBlendPageCurl>();
    curl->applyBlendToContext(nullptr);
    curl->applyImageTransformationForBlend(nullptr);
}

TEST_F(BlendTypes, ResettingThePageCurlGivesWhiteBackAndKeepsTheLastFourSliders)
{
    auto curl = newBlend<TBlendPageCurl>();
    testsupport::setParameters(*curl, {1, 2, 3, 4, 5, 6, 7, 8});
    curl->color1 = NSColor::colorWithDeviceRed(1, 0, 0, 1);
    testsupport::ChangeRecorder changes(QStringLiteral("blendHasChanged"));
    curl->resetblend();
    EXPECT_EQ(testsupport::parametersOf(*curl), (OverlayParameters{25, 14, 7, 7, 5, 6, 7, 8}));
    EXPECT_EQ(*curl->color1, *NSColor::colorWithDeviceRed(1, 1, 1, 1));
    EXPECT_EQ(curl->color1Well->color(), curl->color1);
    EXPECT_EQ(changes.posted, QList<QObject*>{curl.get()});
}
