/*
 * Checks bitmap contexts from creation to the handing over of their pixels: accepted formats,
 * graphics state, paths, strokes, text, image cuts and masks. Most tests draw into a fresh context
 * and read single pixels, while the stroke tests compare whole bitmaps with a QPainter drawing set
 * up to match. User space has y pointing up and bitmaps store the top row first, so expectations
 * are often flipped. The last tests deal with memory: an opaque image may be shared by a context
 * until something writes, and no write may ever reach the image.
 */
#include "platform/quartz/CGContext.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace {

CGContextRef rgbContext(std::size_t width, std::size_t height)
{
    // With null data and a row length of 0 the context allocates its own memory and picks the row
    // length.
    return CGBitmapContextCreate(nullptr, width, height, 8, 0, CGColorSpaceCreateDeviceRGB(),
                                 kCGImageAlphaPremultipliedFirst);
}

// The pixel at user coordinates (x, y), y up.
QRgb userPixel(CGContext* c, int x, int y)
{
    // The CTM is not applied, so after a transform the coordinates to pass are those of the
    // untransformed space.
    const QImage& image = *CGBitmapContextGetQImage(c);
    return image.pixel(x, image.height() - 1 - y);
}

// Premultiplied pixel values, as they stand in the bitmap.
constexpr QRgb red = 0xFFFF0000, blue = 0xFF0000FF, clear = 0;

// Row 0 of the result is the top: red, green / blue, white.
CGImageRef quadrantImage()
{
    // Four different colours, so that a flip, a mirroring or a quarter turn each shows.
    QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
    image.setPixel(0, 0, 0xFFFF0000);
    image.setPixel(1, 0, 0xFF00FF00);
    image.setPixel(0, 1, 0xFF0000FF);
    image.setPixel(1, 1, 0xFFFFFFFF);
    return CGImageCreateWithQImage(image);
}

} // namespace

TEST(CGContext, MakesOnlyTheWorkingFormats)
{
    const auto rgb = CGColorSpaceCreateDeviceRGB();
    const auto grey = CGColorSpaceCreateDeviceGray();
    EXPECT_TRUE(CGBitmapContextCreate(nullptr, 3, 2, 8, 0, rgb, kCGImageAlphaPremultipliedFirst));
    EXPECT_TRUE(CGBitmapContextCreate(nullptr, 3, 2, 8, 0, grey, kCGImageAlphaNone));
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 3, 2, 8, 0, rgb, kCGImageAlphaNone));
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 3, 2, 16, 0, rgb, kCGImageAlphaPremultipliedFirst));
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 0, 2, 8, 0, rgb, kCGImageAlphaPremultipliedFirst));
    // Three pixels of four bytes need 12 bytes a row, more than the 8 offered.
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 3, 2, 8, 8, rgb, kCGImageAlphaPremultipliedFirst)) << "rows too short";
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 3, 2, 8, 0, nullptr, kCGImageAlphaPremultipliedFirst));
    // Too large to allocate: nil, not a crash.
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, 2000000, 2000000, 8, 0, rgb, kCGImageAlphaPremultipliedFirst));
    // 2^32 does not fit the int that QImage takes as its width, so it has to be refused rather
    // than cut short.
    EXPECT_FALSE(CGBitmapContextCreate(nullptr, std::size_t(1) << 32, 1, 8, 0, rgb, kCGImageAlphaPremultipliedFirst));
}

TEST(CGContext, NewContextIsTransparentAndDescribesItself)
{
    CGContextRef c = rgbContext(5, 3);
    EXPECT_EQ(CGBitmapContextGetWidth(c), 5u);
    EXPECT_EQ(CGBitmapContextGetHeight(c), 3u);
    EXPECT_EQ(CGBitmapContextGetBytesPerRow(c), 20u);
    EXPECT_EQ(CGBitmapContextGetBitsPerPixel(c), 32u);
    EXPECT_EQ(CGBitmapContextGetQImage(c)->format(), QImage::Format_ARGB32_Premultiplied);
    // Five pixels of four bytes make rows of 20 bytes without padding, so the 15 pixels can be
    // read as one run.
    const auto* words = static_cast<const quint32*>(CGBitmapContextGetData(c));
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(words[i], 0u);
}

TEST(CGContext, NullContextDoesNothing)
{
    // A default handle holds no context: drawing calls return, and getters answer 0 or null.
    CGContextRef c;
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 1, 1));
    CGContextSaveGState(c);
    CGContextRestoreGState(c);
    EXPECT_EQ(CGBitmapContextGetWidth(c), 0u);
    EXPECT_EQ(CGBitmapContextGetData(c), nullptr);
    EXPECT_EQ(CGBitmapContextGetQImage(c), nullptr);
    EXPECT_FALSE(CGBitmapContextCreateImage(c));
}

TEST(CGContext, YAxisPointsUp)
{
    CGContextRef c = rgbContext(4, 3);
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    // y 0–1 is the lowest strip of user space and so the last row in memory, row 2 of 3.
    CGContextFillRect(c, CGRectMake(0, 0, 4, 1));
    const QImage& image = *CGBitmapContextGetQImage(c);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(image.pixel(x, 2), red) << "bottom row of the bitmap";
        EXPECT_EQ(image.pixel(x, 0), clear) << "top row untouched";
    }
}

TEST(CGContext, ImagesComeOutUpright)
{
    CGContextRef c = rgbContext(2, 2);
    const CGImageRef source = quadrantImage();
    CGContextDrawImage(c, CGRectMake(0, 0, 2, 2), source);
    EXPECT_EQ(testsupport::maxChannelDifference(CGBitmapContextCreateImage(c)->qimage(), source->qimage()), 0);

    // Scaled up into the top half of a taller context, still upright.
    CGContextRef tall = rgbContext(2, 4);
    CGContextSetInterpolationQuality(tall, kCGInterpolationNone);
    // y 2–4 is the upper half. The image's top row lands at y 3 and its bottom row at y 2, so red
    // must lie above blue.
    CGContextDrawImage(tall, CGRectMake(0, 2, 2, 2), source);
    EXPECT_EQ(userPixel(tall, 0, 3), red);
    EXPECT_EQ(userPixel(tall, 0, 2), blue);
    EXPECT_EQ(userPixel(tall, 0, 1), clear);
}

TEST(CGContext, SnapshotIsNotChangedByLaterDrawing)
{
    CGContextRef c = rgbContext(2, 2);
    const CGImageRef before = CGBitmapContextCreateImage(c);
    // Asked for after the snapshot was taken. If the two share pixels, they must be parted before
    // this pointer is handed out.
    auto* words = static_cast<quint32*>(CGBitmapContextGetData(c));
    words[0] = 0xFFFFFFFF;
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    // The second road to the pixels: user (0, 0) is row 1 of the bitmap, so both rows of the
    // snapshot are checked below.
    CGContextFillRect(c, CGRectMake(0, 0, 1, 1));
    EXPECT_EQ(before->qimage().pixel(0, 0), clear);
    EXPECT_EQ(before->qimage().pixel(0, 1), clear);
    // The write must have reached the context itself and not some detached copy.
    EXPECT_EQ(CGBitmapContextGetQImage(c)->pixel(0, 0), 0xFFFFFFFF);
}

TEST(CGContext, SavedStateComesBackWithColourTransformAndClip)
{
    CGContextRef c = rgbContext(4, 4);
    CGContextSetRGBFillColor(c, 0, 0, 1, 1);
    CGContextSaveGState(c);
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    CGContextTranslateCTM(c, 2, 2);
    // In device space the clip is the single pixel (2, 2), while the fill that follows would reach
    // (3, 3).
    CGContextClipToRect(c, CGRectMake(0, 0, 1, 1));
    CGContextFillRect(c, CGRectMake(0, 0, 2, 2));
    CGContextRestoreGState(c);
    EXPECT_EQ(userPixel(c, 2, 2), red);
    EXPECT_EQ(userPixel(c, 3, 3), clear) << "clipped";
    // No colour is set after the restore, so blue can only come from the saved state. The red
    // transform and clip would have put this fill elsewhere.
    CGContextFillRect(c, CGRectMake(0, 0, 1, 1));
    EXPECT_EQ(userPixel(c, 0, 0), blue) << "colour, CTM and clip restored";
    EXPECT_TRUE(CGAffineTransformIsIdentity(CGContextGetCTM(c)));
}

TEST(CGContext, GlobalAlphaBlendsAndClearIgnoresIt)
{
    CGContextRef c = rgbContext(2, 1);
    CGContextSetAlpha(c, 0.5);
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 2, 1));
    // 255 · 0.5 = 127.5; red is premultiplied and so equals alpha.
    EXPECT_NEAR(qAlpha(userPixel(c, 0, 0)), 128, 1);
    EXPECT_NEAR(qRed(userPixel(c, 0, 0)), 128, 1);
    CGContextClearRect(c, CGRectMake(1, 0, 1, 1));
    // Clearing writes zero outright; a global alpha applied to it would leave half of the red.
    EXPECT_EQ(userPixel(c, 1, 0), clear);
}

TEST(CGContext, PathPointsAreFixedWhenAdded)
{
    CGContextRef c = rgbContext(4, 4);
    CGContextSaveGState(c);
    CGContextTranslateCTM(c, 2, 2);
    CGContextAddRect(c, CGRectMake(0, 0, 2, 2));
    // The path is not part of the saved state: it survives the restore, with its points already
    // turned into device space as (2, 2) to (4, 4).
    CGContextRestoreGState(c);
    EXPECT_EQ(CGContextGetPathBoundingBox(c), CGRectMake(2, 2, 2, 2));
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    CGContextFillPath(c);
    // Filling uses up the path, so the next one starts empty.
    EXPECT_TRUE(CGContextIsPathEmpty(c));
    EXPECT_EQ(userPixel(c, 3, 3), red);
    EXPECT_EQ(userPixel(c, 1, 1), clear);
}

TEST(CGContext, LineWidthFollowsTheTransformAtStrokeTime)
{
    CGContextRef c = rgbContext(10, 10);
    // Without antialiasing a row is either fully painted or untouched, which allows exact
    // comparison at the edges.
    CGContextSetShouldAntialias(c, false);
    CGContextSetRGBStrokeColor(c, 1, 0, 0, 1);
    CGContextScaleCTM(c, 4, 4);
    CGContextMoveToPoint(c, 0, 1);
    // 2.5 · 4 = 10, the full width of the bitmap. The line's middle is at device y 4 and its
    // scaled width is 4, hence y 2 to 6.
    CGContextAddLineToPoint(c, 2.5, 1);
    CGContextStrokePath(c);
    // A line of width 1 at y = 1, scaled by 4: device rows 2 to 5.
    for (int y = 2; y < 6; ++y)
        EXPECT_EQ(userPixel(c, 5, y), red) << y;
    EXPECT_EQ(userPixel(c, 5, 1), clear);
    EXPECT_EQ(userPixel(c, 5, 6), clear);
}

// A translucent stroke blends once per pixel, where lines cross too, and
// otherwise matches Qt's antialiased stroke under a transform, a clip and global alpha.
TEST(CGContext, TranslucentStrokeBlendsOncePerPixel)
{
    CGContextRef c = rgbContext(40, 30);
    CGContextSetRGBFillColor(c, 0, 0, 1, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 40, 30));
    // Set before the translation, so it stays at device x 2–32, y 2–28.
    CGContextClipToRect(c, CGRectMake(2, 2, 30, 26));
    CGContextSetAlpha(c, 0.8);
    CGContextTranslateCTM(c, 1.5, 0.5);
    CGContextSetLineWidth(c, 1.5);
    CGContextSetRGBStrokeColor(c, 1, 1, 1, 0.5);
    // Upright lines at x 4, 14, 24 and 34. The first is centred on device x 5.5 and covers 4.75 to
    // 6.25, so pixel column 5 lies wholly inside it.
    for (int x = 4; x < 40; x += 10) {
        CGContextMoveToPoint(c, x, 0);
        CGContextAddLineToPoint(c, x, 30);
    }
    // The slanted line crosses the upright ones within the same path, so all of them belong to one
    // stroke.
    CGContextMoveToPoint(c, 0, 10);
    CGContextAddLineToPoint(c, 40, 17);
    CGContextStrokePath(c);

    QImage expected(40, 30, QImage::Format_ARGB32_Premultiplied);
    expected.fill(0xFF0000FF);
    {
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing);
        // Given before the transform and thus in Qt's device space, with y down: the clip's top
        // edge at y 28 becomes row 2.
        p.setClipRect(QRectF(2, 30 - 28, 30, 26));
        p.setOpacity(0.8);
        // QTransform products apply the left factor first: translate in user space, then flip with
        // y → 30 − y.
        p.setTransform(QTransform::fromTranslate(1.5, 0.5) * QTransform(1, 0, 0, -1, 0, 30));
        QPainterPath path;
        for (int x = 4; x < 40; x += 10) {
            path.moveTo(x, 0);
            path.lineTo(x, 30);
        }
        path.moveTo(0, 10);
        path.lineTo(40, 17);
        // Cap, join and miter limit are spelled out because Qt's defaults differ from those of
        // Core Graphics: butt caps, miter joins and a limit of 10.
        QPen pen(QColor::fromRgbF(1, 1, 1, 0.5), 1.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        p.strokePath(path, pen);
    }
    // Qt's own translucent stroke blends twice where lines cross; ours once.
    const QImage& got = *CGBitmapContextGetQImage(c);
    // The slanted line stays below row 12 within the clip, so in this strip Qt blends once as well
    // and the two can be compared.
    const QRect awayFromCrossings(0, 0, 40, 12);
    EXPECT_LE(testsupport::maxChannelDifference(got.copy(awayFromCrossings), expected.copy(awayFromCrossings)), 2);
    // At x 5.5 the slanted line runs through row 18.8, so pixel (5, 18) is on the crossing; (5, 5)
    // is on the upright line alone.
    EXPECT_EQ(got.pixel(5, 18), got.pixel(5, 5)) << "a crossing is blended once";
    // Column 0 lies outside the clip and still shows the plain blue background.
    EXPECT_NE(got.pixel(5, 5), expected.pixel(0, 5)) << "the line is drawn";
}

// Thick straight lines with square caps, apart from one another: each is laid
// on whole, caps included, and nothing of them is left for the next stroke.
TEST(CGContext, TranslucentStraightLinesAreLaidOnWhole)
{
    const auto stroked = [](CGContext* c, CGLineCap cap) {
        CGContextSetLineWidth(c, 6);
        CGContextSetLineCap(c, cap);
        CGContextSetRGBStrokeColor(c, 1, 0, 0, 0.5);
        // One upright, one level and one slanted line, too far apart to touch. Without crossings
        // Qt's stroke blends each pixel once too, so the whole bitmap can be compared.
        CGContextMoveToPoint(c, 20, 20);
        CGContextAddLineToPoint(c, 20, 60);
        CGContextMoveToPoint(c, 100, 150);
        CGContextAddLineToPoint(c, 180, 150);
        CGContextMoveToPoint(c, 60, 100);
        CGContextAddLineToPoint(c, 150, 40);
        CGContextStrokePath(c);
    };
    for (const CGLineCap cap : {kCGLineCapButt, kCGLineCapSquare, kCGLineCapRound}) {
        CGContextRef lines = rgbContext(200, 200);
        stroked(lines, cap);
        QImage expected(200, 200, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter p(&expected);
            p.setRenderHint(QPainter::Antialiasing);
            // Flips y so that the same coordinates serve both drawings.
            p.setTransform(QTransform(1, 0, 0, -1, 0, 200));
            QPainterPath path;
            path.moveTo(20, 20);
            path.lineTo(20, 60);
            path.moveTo(100, 150);
            path.lineTo(180, 150);
            path.moveTo(60, 100);
            path.lineTo(150, 40);
            // Indexed by the value of CGLineCap, which counts butt, round, square; the loop above
            // visits them in another order.
            static constexpr Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
            p.strokePath(path, QPen(QColor::fromRgbF(1, 0, 0, 0.5), 6, Qt::SolidLine, caps[cap], Qt::MiterJoin));
        }
        EXPECT_LE(testsupport::maxChannelDifference(*CGBitmapContextGetQImage(lines), expected), 1) << cap;

        // An outline around everything lays on all the layer holds inside it.
        CGContextRef next = rgbContext(200, 200);
        CGContextSetRGBStrokeColor(next, 0, 0, 1, 0.5);
        // Only the outline near the border is painted, so the square from 10 to 190 has to stay
        // empty. Colour found there would be left over from the lines stroked just before.
        CGContextStrokeRect(next, CGRectMake(2, 2, 196, 196));
        const QImage inside = CGBitmapContextGetQImage(next)->copy(10, 10, 180, 180);
        // Counted first and compared once, so that a failure gives one message and not one for
        // each pixel.
        int left = 0;
        for (int y = 0; y < inside.height(); ++y)
            for (int x = 0; x < inside.width(); ++x)
                left += inside.pixel(x, y) != 0;
        EXPECT_EQ(left, 0) << cap;
    }
}

TEST(CGContext, ArcsTurnCounterClockwiseWithYUp)
{
    // A half circle from angle 0 to pi, counter-clockwise, lies above the centre.
    CGContextRef c = rgbContext(20, 20);
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    // Filling closes the open arc along its chord at y 10. The pixels tested are 5 above and below
    // the centre, well within the radius of 8.
    CGContextAddArc(c, 10, 10, 8, 0, std::numbers::pi, 0);
    CGContextFillPath(c);
    EXPECT_EQ(userPixel(c, 10, 15), red);
    EXPECT_EQ(userPixel(c, 10, 5), clear);

    CGContextRef cw = rgbContext(20, 20);
    CGContextSetRGBFillColor(cw, 1, 0, 0, 1);
    // Same angles, but the last argument 1 turns clockwise, so the arc takes the lower half.
    CGContextAddArc(cw, 10, 10, 8, 0, std::numbers::pi, 1);
    CGContextFillPath(cw);
    EXPECT_EQ(userPixel(cw, 10, 5), red);
    EXPECT_EQ(userPixel(cw, 10, 15), clear);
}

TEST(CGContext, ArcToPointRoundsTheCorner)
{
    CGContextRef c = rgbContext(20, 20);
    CGContextMoveToPoint(c, 0, 0);
    // The first point, (20, 0), is the corner and the second only gives the direction in which the
    // path leaves it. The path ends at the second tangent point, not at (20, 20).
    CGContextAddArcToPoint(c, 20, 0, 20, 20, 10);
    // Tangent points (10, 0) and (20, 10), centre (10, 10).
    const CGPoint end = CGContextGetPathCurrentPoint(c);
    EXPECT_NEAR(end.x, 20, 1e-9);
    EXPECT_NEAR(end.y, 10, 1e-9);
    CGContextAddLineToPoint(c, 20, 20);
    CGContextAddLineToPoint(c, 0, 20);
    CGContextClosePath(c);
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    CGContextFillPath(c);
    // The pixel's centre (19.5, 0.5) is about 13.4 from the arc's centre, beyond the radius of 10.
    EXPECT_EQ(userPixel(c, 19, 0), clear) << "the rounded-off corner";
    EXPECT_EQ(userPixel(c, 10, 10), red);
    EXPECT_EQ(userPixel(c, 1, 1), red);
}

TEST(CGContext, GreyContextsDrawIntoCallerMemory)
{
    // The context draws straight into this memory, so it has to stay alive as long as the context
    // is used.
    std::vector<unsigned char> buffer(3 * 2, 0);
    CGContextRef c =
        CGBitmapContextCreate(buffer.data(), 3, 2, 8, 3, CGColorSpaceCreateDeviceGray(), kCGImageAlphaNone);
    ASSERT_TRUE(c);
    // The caller's row length is kept, although 3 is not a multiple of the four bytes to which
    // QImage aligns rows of its own.
    EXPECT_EQ(CGBitmapContextGetBytesPerRow(c), 3u);
    EXPECT_EQ(CGBitmapContextGetData(c), buffer.data());
    CGContextSetGrayFillColor(c, 1, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 3, 1));
    // y 0–1 is the bottom row, which comes second in memory.
    EXPECT_EQ(buffer, (std::vector<unsigned char>{0, 0, 0, 255, 255, 255}));
}

TEST(CGContext, TextComesOutUpright)
{
    // A "T": its bar is at the top, its stem alone near the base line.
    CGContextRef c = rgbContext(40, 40);
    CGContextSelectFont(c, "Helvetica", 30, kCGEncodingMacRoman);
    CGContextSetRGBFillColor(c, 0, 0, 0, 1);
    CGContextShowTextAtPoint(c, 5, 5, "T", 1);
    // Counts the pixels of a row that are more than half covered, so faint antialiased edges do
    // not widen the strokes.
    auto inkedColumns = [&](int y) {
        int count = 0;
        for (int x = 0; x < 40; ++x)
            count += qAlpha(userPixel(c, x, y)) > 128;
        return count;
    };
    EXPECT_GT(inkedColumns(5 + 19), 12) << "bar near the cap height (about 21)";
    // Two pixels above the base line only the stem should be met; an upside-down letter would show
    // its wide bar here.
    EXPECT_LT(inkedColumns(5 + 2), 6) << "stem at the base line";
    EXPECT_GT(inkedColumns(5 + 2), 0);
    EXPECT_GT(CGContextGetTextPosition(c).x, 5 + 10) << "the position moved on by the advance";
}

TEST(CGContext, TextAdvanceScalesAndSpacingAddsPerCharacter)
{
    CGContextRef c = rgbContext(4, 4);
    // Invisible text paints nothing but still moves the text position, so it serves to measure
    // advances.
    CGContextSetTextDrawingMode(c, kCGTextInvisible);
    CGContextSelectFont(c, "Helvetica", 10, kCGEncodingMacRoman);
    CGContextShowTextAtPoint(c, 0, 0, "abc", 3);
    // Each show begins at x 0, so the position afterwards is the whole advance.
    const CGFloat at10 = CGContextGetTextPosition(c).x;
    CGContextSelectFont(c, "Helvetica", 20, kCGEncodingMacRoman);
    CGContextShowTextAtPoint(c, 0, 0, "abc", 3);
    // Advances must grow strictly with the font size; rounding them to whole pixels would break
    // the tight tolerance.
    EXPECT_NEAR(CGContextGetTextPosition(c).x, 2 * at10, 1e-9);
    CGContextSetCharacterSpacing(c, 1.5);
    CGContextShowTextAtPoint(c, 0, 0, "abc", 3);
    // Three characters at 1.5 add 4.5: the last one gets its spacing as well, and the font size
    // does not scale it.
    EXPECT_NEAR(CGContextGetTextPosition(c).x, 2 * at10 + 4.5, 1e-9);
    EXPECT_EQ(qAlpha(userPixel(c, 1, 1)), 0) << "invisible";
}

TEST(CGContext, ImageInRectAndMask)
{
    const QImage source = testsupport::gradientImage(10, 6);
    const CGImageRef image = CGImageCreateWithQImage(source);
    // Fractional rects grow outwards to whole pixels: x 2.5–5.5 becomes 2–6 and y 1.2–3.2 becomes
    // 1–4, which makes 4 × 3.
    EXPECT_EQ(CGImageCreateWithImageInRect(image, CGRectMake(2.5, 1.2, 3, 2))->qimage(), source.copy(2, 1, 4, 3));
    // The same rect given from its opposite corner; negative sizes have to be normalised before
    // rounding.
    EXPECT_EQ(CGImageCreateWithImageInRect(image, CGRectMake(5.5, 3.2, -3, -2))->qimage(), source.copy(2, 1, 4, 3));
    // Only the part within the image is cut, here x and y from 0 to 2.
    EXPECT_EQ(CGImageCreateWithImageInRect(image, CGRectMake(-4, -4, 6, 6))->qimage(), source.copy(0, 0, 2, 2));
    EXPECT_FALSE(CGImageCreateWithImageInRect(image, CGRectMake(20, 0, 5, 5)));

    QImage opaque(3, 1, QImage::Format_ARGB32_Premultiplied);
    opaque.fill(0xFF804020);
    QImage mask(3, 1, QImage::Format_Grayscale8);
    mask.scanLine(0)[0] = 255;
    mask.scanLine(0)[1] = 0;
    mask.scanLine(0)[2] = 128;
    const CGImageRef masked = CGImageCreateWithMask(CGImageCreateWithQImage(opaque), CGImageCreateWithQImage(mask));
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->qimage().pixel(0, 0), 0xFF804020u) << "white keeps";
    EXPECT_EQ(masked->qimage().pixel(1, 0), 0u) << "black clears";
    // Premultiplied colours shrink along with alpha: 0x80 · 128/255 is about 0x40, and 255 becomes
    // 128.
    EXPECT_EQ(masked->qimage().pixel(2, 0), qRgba(0x40, 0x20, 0x10, 128)) << "grey scales every channel";
    // A colour image is refused as a mask.
    EXPECT_FALSE(CGImageCreateWithMask(CGImageCreateWithQImage(opaque), CGImageCreateWithQImage(opaque)));
}

// Cuts share their source's rows where they can; they must outlive the source
// handle and never write into it.
TEST(CGContext, ImageInRectOutlivesItsSourceAndLeavesItAlone)
{
    QImage grey(12, 5, QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            grey.scanLine(y)[x] = uchar(y * 40 + x);
    const struct {
        QImage source;
        QRect cut;
    } cases[] = {
        {testsupport::gradientImage(10, 6), {2, 1, 4, 3}},
        {grey, {4, 1, 5, 3}}, // on a 32-bit boundary
        {grey, {1, 1, 5, 3}}, // off it
    };
    for (const auto& c : cases) {
        // A deep copy: a plain QImage copy shares its pixels and could change along with the
        // source.
        const QImage before = c.source.copy();
        CGImageRef image = CGImageCreateWithQImage(c.source);
        const CGRect rect = CGRectMake(c.cut.x(), c.cut.y(), c.cut.width(), c.cut.height());
        QImage edited = CGImageCreateWithImageInRect(image, rect)->qimage(); // its only owner now
        // Writes through the cut. If it shares rows with the source, this must detach it first.
        edited.fill(0);
        EXPECT_EQ(image->qimage(), before) << c.cut.x();
        const CGImageRef cut = CGImageCreateWithImageInRect(image, rect);
        // Drops the source handle before the cut is read.
        image.reset();
        EXPECT_EQ(cut->qimage(), before.copy(c.cut)) << c.cut.x();
    }
}

TEST(CGContext, ImageAndReleaseHandsOverThePixels)
{
    CGContextRef own = rgbContext(2, 1);
    CGContextSetRGBFillColor(own, 1, 0, 0, 1);
    CGContextFillRect(own, CGRectMake(0, 0, 1, 1));
    const void* pixels = CGBitmapContextGetData(own);
    // Takes the handle by reference and empties it, so nobody can draw into pixels that now belong
    // to the image.
    const CGImageRef image = CGBitmapContextCreateImageAndRelease(own);
    EXPECT_FALSE(own);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->qimage().constBits(), pixels) << "no copy";
    EXPECT_EQ(image->qimage().pixel(0, 0), red);

    // Caller memory is copied: the caller may reuse it.
    std::vector<unsigned char> buffer(2, 0);
    CGContextRef borrowed =
        CGBitmapContextCreate(buffer.data(), 2, 1, 8, 2, CGColorSpaceCreateDeviceGray(), kCGImageAlphaNone);
    const CGImageRef grey = CGBitmapContextCreateImageAndRelease(borrowed);
    // Changes the caller's memory after the handover; the image must still show the old 0.
    buffer[0] = 99;
    EXPECT_EQ(grey->qimage().constBits()[0], 0);
}

namespace {

// An opaque photo-like image with a colour space and a resolution of its own.
CGImageRef opaquePhoto(int width = 40, int height = 30)
{
    // RGB32 has no alpha, so the image fully replaces whatever it covers, which is what allows
    // sharing.
    QImage photo = testsupport::distinctPicture(width, height).convertToFormat(QImage::Format_RGB32);
    // A fresh context has neither this colour space nor this resolution, so the tests can tell
    // whether they slip from a shared image into the bitmap.
    photo.setColorSpace(QColorSpace(QColorSpace::SRgb));
    photo.setDotsPerMeterX(11811);
    photo.setDotsPerMeterY(11811);
    return CGImageCreateWithQImage(photo);
}

void drawWhole(CGContext* c, const CGImageRef& image)
{
    // One unit for each pixel from the origin, so a 40 × 30 image covers a 40 × 30 bitmap exactly.
    CGContextDrawImage(c, CGRectMake(0, 0, double(CGImageGetWidth(image)), double(CGImageGetHeight(image))), image);
}

} // namespace

// An opaque image drawn over a whole new bitmap is not copied into it until
// the bitmap is written; however it is written then, the image stays as it
// was and the bitmap holds what drawing and writing give.
TEST(CGContext, SharesAnOpaqueImageDrawnOverTheWholeBitmapUntilWritten)
{
    // Each entry reaches the pixels by another road, and each road has to part the bitmap from the
    // photo before it writes.
    const struct {
        const char* road;
        std::function<void(CGContext*)> write;
    } writes[] = {
        {"fill", [](CGContext* c) { CGContextFillRect(c, CGRectMake(3, 4, 5, 6)); }},
        {"clear", [](CGContext* c) { CGContextClearRect(c, CGRectMake(1, 1, 7, 2)); }},
        {"data", [](CGContext* c) { static_cast<QRgb*>(CGBitmapContextGetData(c))[5] = red; }},
        {"image", [](CGContext* c) { CGBitmapContextGetQImage(c)->setPixel(2, 9, blue); }},
        {"another image", [](CGContext* c) { drawWhole(c, opaquePhoto(40, 30)); }},
        {"a transparency layer",
         [](CGContext* c) {
             CGContextBeginTransparencyLayer(c);
             CGContextFillRect(c, CGRectMake(2, 2, 9, 9));
             CGContextEndTransparencyLayer(c);
         }},
    };
    const CGImageRef photo = opaquePhoto();
    // A deep copy, so that a stray write into the shared pixels cannot alter the expectation too.
    const QImage before = photo->qimage().copy();
    for (const auto& w : writes) {
        SCOPED_TRACE(w.road);
        CGContextRef shared = rgbContext(40, 30);
        drawWhole(shared, photo);
        // Reads through the const overload, before any write: asking for writable pixels would
        // already end the sharing. Equal addresses prove that nothing was copied.
        EXPECT_EQ(std::as_const(*shared).image().constBits(), photo->qimage().constBits()) << "copied";
        w.write(shared);
        // The same drawing on a bitmap whose pixels were handed out first, which is never shared.
        CGContextRef copied = rgbContext(40, 30);
        // The result is not used; asking for the pointer is enough to bind the context to its own
        // memory.
        CGBitmapContextGetData(copied);
        drawWhole(copied, photo);
        w.write(copied);
        EXPECT_EQ(photo->qimage(), before);
        EXPECT_EQ(*CGBitmapContextGetQImage(shared), *CGBitmapContextGetQImage(copied));
        const QImage snapshot = CGBitmapContextCreateImage(shared)->qimage();
        // Sharing may not be visible in the result either: the snapshot has the same colour space
        // and resolution as one from the context that copied.
        EXPECT_EQ(snapshot.colorSpace(), CGBitmapContextCreateImage(copied)->qimage().colorSpace());
        EXPECT_EQ(snapshot.dotsPerMeterX(), CGBitmapContextCreateImage(copied)->qimage().dotsPerMeterX());
    }
}

// The image is drawn into the bitmap's own memory wherever a pointer to it is
// held, or a part of it stays uncovered, or it would not simply replace it.
TEST(CGContext, DrawsIntoTheBitmapWhereSharingWouldNotGiveTheSame)
{
    const CGImageRef photo = opaquePhoto();
    CGContextRef handedOut = rgbContext(40, 30);
    // Fetched before the drawing and read after it, so the photo has to arrive in this very
    // memory.
    const auto* data = static_cast<const QRgb*>(CGBitmapContextGetData(handedOut));
    drawWhole(handedOut, photo);
    EXPECT_EQ(data[0], photo->qimage().pixel(0, 0)) << "drawn elsewhere than the memory handed out";
    EXPECT_EQ(data[40 * 30 - 1], photo->qimage().pixel(39, 29));

    std::vector<QRgb> buffer(40 * 30, 0);
    // 160 bytes are 40 pixels of four bytes, without padding.
    CGContextRef callers = CGBitmapContextCreate(buffer.data(), 40, 30, 8, 160, CGColorSpaceCreateDeviceRGB(),
                                                 kCGImageAlphaPremultipliedFirst);
    drawWhole(callers, photo);
    EXPECT_EQ(buffer[5], photo->qimage().pixel(5, 0)) << "not drawn into the caller's memory";

    CGContextRef halfAlpha = rgbContext(40, 30);
    CGContextSetRGBFillColor(halfAlpha, 0, 0, 1, 1);
    CGContextSetAlpha(halfAlpha, 0.5);
    drawWhole(halfAlpha, photo);
    // Half alpha over clear pixels stays translucent; putting the opaque photo in place of the
    // bitmap would give 255.
    EXPECT_NE(qAlpha(userPixel(halfAlpha, 0, 0)), 255);
}

// A filter takes the shared pixels as they are and leaves the bitmap on memory of its own.
TEST(CGContext, HandsSharedPixelsOverWithoutACopy)
{
    const CGImageRef photo = opaquePhoto();
    CGContextRef context = rgbContext(40, 30);
    drawWhole(context, photo);
    const CGImageRef taken = CGBitmapContextTakeImage(context);
    ASSERT_TRUE(taken);
    // The same address, so the photo's pixels went through the context and out again uncopied.
    EXPECT_EQ(taken->qimage().constBits(), photo->qimage().constBits());
    // After the handover the context is left with a transparent bitmap.
    EXPECT_EQ(userPixel(context, 0, 0), clear);
    const QImage before = photo->qimage().copy();
    // Drawing goes on after the handover, and must not run into the pixels that the photo and the
    // taken image share.
    CGContextFillRect(context, CGRectMake(0, 0, 40, 30));
    EXPECT_EQ(photo->qimage(), before);
    // The bitmap's own colour space and resolution, as a drawn image has them.
    EXPECT_FALSE(taken->qimage().colorSpace().isValid());
}
