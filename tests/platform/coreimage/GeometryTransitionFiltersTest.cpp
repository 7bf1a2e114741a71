// The perspective transform and the page-curl transition, drawn as the
// blends draw them.

#include "platform/coreimage/CIContext.h"
#include "platform/coreimage/CIFilter.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numbers>

using namespace testsupport;

namespace {

using std::numbers::pi;

CIValue vec(double x, double y) { return CIVector{x, y, 0, 0}; }

// The pixel at column x, row y counted from the bottom.
QRgb at(const QImage& image, int x, int yUp) { return image.pixel(x, image.height() - 1 - yUp); }

CIImageRef imageOf(const QImage& picture) { return CIImage::imageWithCGImage(CGImageCreateWithQImage(picture)); }

// A working or grey bitmap context holding a copy of the picture.
CGContextRef contextHolding(const QImage& picture)
{
    if (picture.format() != QImage::Format_Grayscale8)
        return contextWithImage(picture);
    CGContextRef grey = CGBitmapContextCreate(nullptr, std::size_t(picture.width()), std::size_t(picture.height()), 8,
                                              0, CGColorSpaceCreateDeviceGray(), kCGImageAlphaNone);
    for (int y = 0; y < picture.height(); ++y)
        std::copy_n(picture.constScanLine(y), picture.width(), CGBitmapContextGetQImage(grey)->scanLine(y));
    return grey;
}

// The filter's output drawn over a copy of the bitmap.
QImage drawnOver(const QImage& bitmap, const QString& name, const CIValueMap& inputs)
{
    CGContextRef context = contextHolding(bitmap);
    auto filter = CIFilter::filterWithName(name);
    EXPECT_TRUE(filter);
    filter->setDefaults();
    for (const auto& [key, value] : inputs)
        filter->setValue(value, key);
    CIContext::contextWithCGContext(context)->drawImage(filter->outputImage(), CGPointMake(0, 0),
                                                        CGRectMake(0, 0, bitmap.width(), bitmap.height()));
    return CGBitmapContextGetQImage(context)->copy();
}

struct Corners {
    CGPoint topLeft, topRight, bottomRight, bottomLeft;
};

// The picture projected onto the corners, over opaque black or another background.
QImage projected(const QImage& picture, const Corners& c, QRgb background = 0xFF000000)
{
    QImage under = solidImage(picture.width(), picture.height(), background);
    if (picture.format() == QImage::Format_Grayscale8)
        under = under.convertToFormat(QImage::Format_Grayscale8);
    return drawnOver(under, "CIPerspectiveTransform",
                     {{"inputImage", imageOf(picture)},
                      {"inputTopLeft", vec(c.topLeft.x, c.topLeft.y)},
                      {"inputTopRight", vec(c.topRight.x, c.topRight.y)},
                      {"inputBottomLeft", vec(c.bottomLeft.x, c.bottomLeft.y)},
                      {"inputBottomRight", vec(c.bottomRight.x, c.bottomRight.y)}});
}

QImage greyPicture(int width, int height)
{
    QImage grey(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grey.scanLine(y)[x] = uchar((x * 7 + y * 13) % 256);
    return grey;
}

// Four quadrants of their own colours.
QImage quadrants(int width, int height)
{
    QImage picture = solidImage(width, height, 0xFFFF0000);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, top = y < height / 2;
            picture.setPixel(x, y, top ? (right ? 0xFF00FF00 : 0xFF0000FF) : (right ? 0xFFFFFF00 : 0xFFFF0000));
        }
    return picture;
}

} // namespace

TEST(PerspectiveTransform, ThePicturesOwnCornersLeaveItBitForBit)
{
    const Corners own{{0, 33}, {47, 33}, {47, 0}, {0, 0}};
    const QImage picture = distinctPicture(47, 33);
    EXPECT_EQ(projected(picture, own), picture);
    const QImage grey = greyPicture(47, 33);
    EXPECT_EQ(projected(grey, own), grey);
}

// A projective map keeps straight lines: the picture's centre, where its
// diagonals cross, lands where the quadrilateral's diagonals cross.
TEST(PerspectiveTransform, TheCentreLandsWhereTheDiagonalsCross)
{
    const Corners c{{30, 180}, {170, 150}, {190, 20}, {10, 40}};
    const QImage out = projected(quadrants(200, 200), c);
    // The diagonals (10, 40)–(170, 150) and (190, 20)–(30, 180) cross at (106, 106).
    const int x = 106, y = 106;
    EXPECT_EQ(at(out, x - 6, y - 6), 0xFFFF0000u); // lower left quadrant
    EXPECT_EQ(at(out, x + 6, y - 6), 0xFFFFFF00u);
    EXPECT_EQ(at(out, x + 6, y + 6), 0xFF00FF00u);
    EXPECT_EQ(at(out, x - 6, y + 6), 0xFF0000FFu);
    // Outside the quadrilateral the black stays.
    EXPECT_EQ(at(out, 2, 198), 0xFF000000u);
    EXPECT_EQ(at(out, 198, 2), 0xFF000000u);
}

// Coincident, collinear and crossing corners give the triangle, the line or
// the fold they describe: pixels that are well formed, never garbage.
TEST(PerspectiveTransform, DegenerateQuadrilateralsDrawWhatTheirCornersDescribe)
{
    const QImage picture = solidImage(80, 60, 0xFFFFFFFF);
    // The top edge shrunk to a point: a triangle.
    const QImage triangle = projected(picture, {{40, 60}, {40, 60}, {80, 0}, {0, 0}});
    EXPECT_EQ(at(triangle, 40, 30), 0xFFFFFFFFu);
    EXPECT_EQ(at(triangle, 40, 1), 0xFFFFFFFFu);
    EXPECT_EQ(at(triangle, 2, 57), 0xFF000000u);
    EXPECT_EQ(at(triangle, 77, 57), 0xFF000000u);

    const std::vector<Corners> cases{
        {{40, 60}, {40, 60}, {40, 0}, {40, 0}},   // all on one vertical line
        {{0, 30}, {80, 30}, {80, 30}, {0, 30}},   // all on one horizontal line
        {{40, 30}, {40, 30}, {40, 30}, {40, 30}}, // one point
        {{80, 60}, {0, 60}, {80, 0}, {0, 0}},     // the top edge crossed over
        {{0, 0}, {80, 60}, {0, 60}, {80, 0}},     // a bow tie
    };
    for (const Corners& c : cases) {
        const QImage out = projected(picture, c);
        ASSERT_EQ(out.size(), picture.size());
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const QRgb p = out.pixel(x, y);
                ASSERT_EQ(qAlpha(p), 255);
                ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
            }
    }
    // The line is no wider than a pixel: the columns beside it stay black.
    const QImage line = projected(picture, cases[0]);
    for (int y = 0; y < 60; ++y) {
        EXPECT_EQ(at(line, 38, y), 0xFF000000u);
        EXPECT_EQ(at(line, 41, y), 0xFF000000u);
    }
}

namespace {

// Whether a point lies inside the convex quadrilateral (corners in turn, either way round).
bool insideConvex(const std::array<CGPoint, 4>& q, CGPoint p)
{
    int positive = 0, negative = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const CGPoint a = q[i], b = q[(i + 1) % 4];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        positive += cross > 0;
        negative += cross < 0;
    }
    return positive == 0 || negative == 0;
}

} // namespace

// A black picture projected over white shows each pixel's coverage: the share
// of its four points (a quarter in from its corners) inside the quadrilateral.
// Quadrilaterals of every shape, edges steep and shallow, wholly or partly
// inside the picture, each pixel against the rule worked out on its own.
TEST(PerspectiveTransform, EachPixelIsCoveredByItsShareOfFourPoints)
{
    const int w = 90, h = 70;
    const QImage black = solidImage(w, h, 0xFF000000);
    const std::vector<Corners> cases{
        {{10.3, 60.7}, {80.1, 55.2}, {85.9, 8.6}, {4.4, 12.1}},           // a mild perspective
        {{40.2, 66.3}, {49.7, 66.1}, {88.8, 3.3}, {1.7, 2.9}},            // a steep one
        {{-30.5, 90.2}, {120.4, 85.1}, {110.6, -20.3}, {-25.1, -15.7}},   // beyond the picture
        {{45.1, 69.6}, {89.4, 35.3}, {44.8, 0.4}, {0.6, 34.9}},           // turned by 45 degrees
        {{20.13, 35.61}, {70.37, 35.82}, {70.41, 34.17}, {20.29, 34.33}}, // a sliver
        {{30.3, 33.9}, {31.1, 33.8}, {31.2, 33.1}, {30.2, 33.2}},         // within a pixel or two
    };
    for (const Corners& c : cases) {
        SCOPED_TRACE(c.topLeft.x);
        const QImage out = projected(black, c, 0xFFFFFFFF);
        const std::array<CGPoint, 4> quad{c.bottomLeft, c.bottomRight, c.topRight, c.topLeft};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int inside = 0;
                for (const double dy : {0.25, 0.75})
                    for (const double dx : {0.25, 0.75})
                        inside += insideConvex(quad, {x + dx, y + dy});
                const int expected = 255 - (255 * inside + 2) / 4;
                ASSERT_NEAR(qRed(at(out, x, y)), expected, 1) << x << "," << y << " with " << inside;
            }
    }
}

namespace {

constexpr QRgb kTarget = 0xFF0000FF, kBack = 0xFF00FF00;

struct Transition {
    CIImageRef image, target, backside, shading;
};

// The picture curling away over a blue target, its back green, unshaded.
Transition plainTransition(const QImage& picture)
{
    return {imageOf(picture), imageOf(solidImage(picture.width(), picture.height(), kTarget)),
            imageOf(solidImage(picture.width(), picture.height(), kBack)),
            imageOf(solidImage(picture.width(), picture.height(), 0))};
}

QImage curled(const QImage& picture, const Transition& t, double time, double angle, double radius)
{
    return drawnOver(solidImage(picture.width(), picture.height(), 0), "CIPageCurlTransition",
                     {{"inputImage", t.image},
                      {"inputTargetImage", t.target},
                      {"inputBacksideImage", t.backside},
                      {"inputShadingImage", t.shading},
                      {"inputExtent", CIVector{0, 0, CGFloat(picture.width()), CGFloat(picture.height())}},
                      {"inputTime", time},
                      {"inputAngle", angle},
                      {"inputRadius", radius}});
}

int countOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

TEST(PageCurlTransition, TimeZeroIsTheInputAndTimeOneTheTarget)
{
    const QImage picture = gradientImage(61, 43);
    const Transition t = plainTransition(picture);
    for (const double angle : {-pi, -2.26, -pi / 2, 0.0, 0.7, pi / 2, pi}) {
        SCOPED_TRACE(angle);
        EXPECT_EQ(curled(picture, t, 0, angle, 9), picture);
        EXPECT_EQ(countOf(curled(picture, t, 1, angle, 9), kTarget), 61 * 43);
    }
}

TEST(PageCurlTransition, TheUncoveredAreaGrowsWithTime)
{
    const QImage picture = distinctPicture(90, 70);
    const Transition t = plainTransition(picture);
    for (const double angle : {-2.26, 0.3, 2.0}) {
        int before = 0;
        for (int step = 1; step <= 10; ++step) {
            const int uncovered = countOf(curled(picture, t, step / 10.0, angle, 8), kTarget);
            EXPECT_GE(uncovered, before) << angle << " at " << step;
            before = uncovered;
        }
        EXPECT_EQ(before, 90 * 70);
    }
}

// Early in the turn the corner the angle points at is lifted (it shows the
// target or the page's back) while the opposite corner still lies flat.
TEST(PageCurlTransition, TheLiftedCornerFollowsTheAngle)
{
    const QImage picture = distinctPicture(80, 80);
    const Transition t = plainTransition(picture);
    struct Case {
        double angle;
        QPoint lifted, flat; // y up
    };
    const Case cases[] = {{pi / 4, {79, 79}, {0, 0}},
                          {3 * pi / 4, {0, 79}, {79, 0}},
                          {-3 * pi / 4, {0, 0}, {79, 79}},
                          {-pi / 4, {79, 0}, {0, 79}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const QImage out = curled(picture, t, 0.2, c.angle, 6);
        const QRgb lifted = at(out, c.lifted.x(), c.lifted.y());
        EXPECT_TRUE(lifted == kTarget || lifted == kBack);
        EXPECT_EQ(at(out, c.flat.x(), c.flat.y()), at(picture, c.flat.x(), c.flat.y()));
    }
}

TEST(PageCurlTransition, TheBackIsWashedByTheShadingColour)
{
    const QImage picture = distinctPicture(80, 60);
    Transition t = plainTransition(picture);
    const QImage unshaded = curled(picture, t, 0.5, -2.26, 12);
    ASSERT_GT(countOf(unshaded, kBack), 0);
    t.shading = imageOf(solidImage(80, 60, 0xFFFFFFFF));
    const QImage shaded = curled(picture, t, 0.5, -2.26, 12);
    EXPECT_EQ(countOf(shaded, 0xFFFFFFFF), countOf(unshaded, kBack));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            if (unshaded.pixel(x, y) == kBack) {
                ASSERT_EQ(shaded.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
            }
}

// Images smaller than the page repeat across it: one-pixel target, back and
// shading images draw what full panes of their colours draw.
TEST(PageCurlTransition, OnePixelImagesStandForPanesOfTheirColour)
{
    const QImage picture = distinctPicture(70, 50);
    const QRgb shadeColour = qPremultiply(qRgba(200, 40, 90, 120));
    const Transition full{imageOf(picture), imageOf(solidImage(70, 50, kTarget)), imageOf(solidImage(70, 50, kBack)),
                          imageOf(solidImage(70, 50, shadeColour))};
    const Transition onePixel{imageOf(picture), imageOf(solidImage(1, 1, kTarget)), imageOf(solidImage(1, 1, kBack)),
                              imageOf(solidImage(1, 1, shadeColour))};
    for (const double time : {0.0, 0.35, 0.7, 1.0})
        for (const double angle : {-2.26, 0.4, 2.9}) {
            SCOPED_TRACE(testing::Message() << time << " " << angle);
            EXPECT_EQ(curled(picture, onePixel, time, angle, 7), curled(picture, full, time, angle, 7));
        }
}

TEST(PageCurlTransition, ZeroRadiusAndExtremeSizesStayWellFormed)
{
    for (const QSize size : {QSize(1, 1), QSize(40000, 2), QSize(2, 300)}) {
        const QImage picture = solidImage(size.width(), size.height(), 0xFF808080);
        const Transition t = plainTransition(picture);
        for (const double radius : {0.0, 0.01, 3000.0})
            for (const double time : {0.0, 0.3, 1.0}) {
                const QImage out = curled(picture, t, time, -2.26, radius);
                ASSERT_EQ(out.size(), size);
                for (int y = 0; y < out.height(); ++y)
                    for (int x = 0; x < out.width(); ++x)
                        ASSERT_EQ(qAlpha(out.pixel(x, y)), 255) << radius << " " << time;
            }
    }
}
