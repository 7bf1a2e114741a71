#include "platform/imageio/Orientation.h"
#include "platform/quartz/ImageBuffer.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Every pixel distinct, so that any misplaced pixel shows.
QImage numbered(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           format == QImage::Format_Grayscale8 ? static_cast<uint>(y * width + x)
                                                               : 0xFF000000u | static_cast<uint>(y * width + x));
    return image;
}

struct Landing {
    int code;
    QSize size;
    std::function<QPoint(int x, int y)> land;
};

// Where stored pixel (x, y) of a W x H image lands once upright, computed
// from the codes' meaning rather than from the table.
std::vector<Landing> landings(int W, int H)
{
    return {
        {1, {W, H}, [=](int x, int y) { return QPoint(x, y); }},
        {2, {W, H}, [=](int x, int y) { return QPoint(W - 1 - x, y); }},
        {3, {W, H}, [=](int x, int y) { return QPoint(W - 1 - x, H - 1 - y); }},
        {4, {W, H}, [=](int x, int y) { return QPoint(x, H - 1 - y); }},
        {5, {H, W}, [=](int x, int y) { return QPoint(y, x); }},
        {6, {H, W}, [=](int x, int y) { return QPoint(H - 1 - y, x); }}, // a quarter turn clockwise
        {7, {H, W}, [=](int x, int y) { return QPoint(H - 1 - y, W - 1 - x); }},
        {8, {H, W}, [=](int x, int y) { return QPoint(y, W - 1 - x); }}, // counter-clockwise
    };
}

} // namespace

TEST(Orientation, MovesEveryPixelWhereItsCodeSays)
{
    constexpr int W = 5, H = 3;
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_Grayscale8}) {
        const QImage stored = numbered(W, H, format);
        for (const Landing& c : landings(W, H)) {
            SCOPED_TRACE(c.code);
            const QImage upright = orientedUpright(stored, orientationFromCode(c.code));
            ASSERT_EQ(upright.size(), c.size);
            EXPECT_EQ(upright.format(), format);
            EXPECT_EQ(uprightSize(stored.size(), orientationFromCode(c.code)), c.size);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    EXPECT_EQ(upright.pixel(c.land(x, y)), stored.pixel(x, y)) << x << "," << y;
        }
    }
}

// Photos are turned in bands of rows on several cores and in tiles that do not
// divide the sides; the seams must not show.
TEST(Orientation, TurnsLargeImagesWithoutSeams)
{
    constexpr int W = 1201, H = 655;
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_Grayscale8}) {
        const QImage stored = numbered(W, H, format);
        for (const Landing& c : landings(W, H)) {
            SCOPED_TRACE(c.code);
            QImage expected(c.size, format);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    expected.setPixel(c.land(x, y), stored.pixel(x, y));
            EXPECT_TRUE(orientedUpright(stored, orientationFromCode(c.code)) == expected);
        }
    }
}

// Turning into a picture of its own, band by band from a large stored picture
// (whose memory goes back as it goes where held alone), gives the whole turn.
TEST(Orientation, TurnsIntoAPictureGivingTheStoredRowsBack)
{
    constexpr int W = 1201, H = 1655; // over two megabytes of 32-bit rows: bands of several rows
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_Grayscale8}) {
        QImage numberedPixels = numbered(W, H, format);
        numberedPixels.setDotsPerMeterX(3000);
        for (const bool alone : {true, false}) {
            for (const int code : {6, 8, 3}) {
                SCOPED_TRACE(testing::Message() << format << (alone ? ", alone" : ", shared") << ", code " << code);
                const ImageOrientation o = orientationFromCode(code);
                QImage stored = newImageBuffer(numberedPixels.size(), format);
                stored.setDotsPerMeterX(3000);
                for (int y = 0; y < H; ++y)
                    std::copy_n(numberedPixels.constScanLine(y), stored.bytesPerLine(), stored.scanLine(y));
                const QImage other = alone ? QImage() : stored;
                QImage upright = newImageBufferOnTouch(uprightSize(stored.size(), o), format);
                ASSERT_TRUE(turnUprightGivingBack(stored, upright, o));
                EXPECT_TRUE(stored.isNull());
                EXPECT_TRUE(upright == orientedUpright(numberedPixels, o));
                EXPECT_EQ(orientationSwapsAxes(o) ? upright.dotsPerMeterY() : upright.dotsPerMeterX(), 3000);
                if (!alone) {
                    EXPECT_TRUE(other == numberedPixels) << "a picture held elsewhere stays whole";
                }
            }
        }
    }
    QImage stored = numbered(W, 10, QImage::Format_ARGB32_Premultiplied);
    QImage wrongSize = newImageBuffer({W, 10}, QImage::Format_ARGB32_Premultiplied);
    EXPECT_FALSE(turnUprightGivingBack(stored, wrongSize, ImageOrientation::Right));
    EXPECT_FALSE(stored.isNull());
}

// A decoder hands the stored rows over in bands; however they are cut, and in
// whatever order they come, the picture is the one turned whole.
TEST(Orientation, PutsBandsWhereTheWholePictureGoes)
{
    constexpr int W = 37, H = 29;
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_Grayscale8}) {
        QImage stored = numbered(W, H, format);
        stored.setDotsPerMeterX(3000);
        stored.setDotsPerMeterY(5000);
        for (const int rows : {1, 5, 23, H}) {
            for (int code = 1; code <= 8; ++code) {
                SCOPED_TRACE(testing::Message() << format << ", bands of " << rows << ", code " << code);
                const ImageOrientation o = orientationFromCode(code);
                UprightPicture picture(stored.size(), o);
                for (int first = (H - 1) / rows * rows; first >= 0; first -= rows)
                    ASSERT_TRUE(picture.put(stored.copy(0, first, W, std::min(rows, H - first)), first));
                const QImage upright = picture.take();
                const QImage expected = orientedUpright(stored, o);
                EXPECT_EQ(upright.format(), format);
                EXPECT_TRUE(upright == expected);
                EXPECT_EQ(upright.dotsPerMeterX(), orientationSwapsAxes(o) ? 5000 : 3000);
                EXPECT_EQ(upright.dotsPerMeterY(), expected.dotsPerMeterY());
            }
        }
    }
}

TEST(Orientation, RefusesBandsThatDoNotFit)
{
    const QImage stored = numbered(8, 6, QImage::Format_RGB32);
    UprightPicture picture(stored.size(), ImageOrientation::Right);
    EXPECT_TRUE(picture.take().isNull());
    EXPECT_FALSE(picture.put(stored.copy(0, 0, 7, 2), 0)); // narrower
    EXPECT_FALSE(picture.put(stored.copy(0, 0, 8, 2), 5)); // past the last row
    EXPECT_FALSE(picture.put(stored.copy(0, 0, 8, 2), -1));
    EXPECT_FALSE(picture.put(QImage(), 0));
    EXPECT_TRUE(picture.put(stored.copy(0, 0, 8, 2), 4));
    EXPECT_FALSE(picture.put(numbered(8, 2, QImage::Format_Grayscale8), 0)); // another format
    EXPECT_EQ(picture.take().size(), QSize(6, 8));
}

// Turned on a thread of its own while the bands keep coming, many more than
// may wait at once, each prepared there first, the picture is the one turned whole.
TEST(Orientation, TurnsBandsOnAThreadAsTheyCome)
{
    constexpr int W = 53, H = 97;
    const QImage stored = numbered(W, H, QImage::Format_RGB32);
    const auto invert = [](QImage& band) { band.invertPixels(); };
    QImage inverted = stored;
    inverted.invertPixels();
    for (int code = 1; code <= 8; ++code) {
        SCOPED_TRACE(code);
        const ImageOrientation o = orientationFromCode(code);
        UprightPictureOnThread picture(stored.size(), o, invert);
        for (int first = 0; first < H; first += 3)
            ASSERT_TRUE(picture.put(stored.copy(0, first, W, std::min(3, H - first)), first));
        EXPECT_TRUE(picture.take() == orientedUpright(inverted, o));
    }
}

// A band that does not fit fails the picture: later bands are refused, and
// nothing is taken. Left untaken, the thread ends with the object.
TEST(Orientation, FailsOnThreadForABandThatDoesNotFit)
{
    const QImage stored = numbered(8, 60, QImage::Format_RGB32);
    UprightPictureOnThread picture(stored.size(), ImageOrientation::Right);
    ASSERT_TRUE(picture.put(stored.copy(0, 0, 8, 2), 0));
    // Narrower: refused at once or on the thread, when the bands after it may still be taken.
    picture.put(stored.copy(0, 0, 7, 2), 2);
    for (int first = 4; first < 60; first += 2)
        picture.put(stored.copy(0, first, 8, 2), first);
    EXPECT_TRUE(picture.take().isNull());
    EXPECT_FALSE(picture.put(stored.copy(0, 0, 8, 2), 0));
    UprightPictureOnThread untaken(stored.size(), ImageOrientation::Left);
    EXPECT_TRUE(untaken.put(stored.copy(0, 0, 8, 2), 0));
}

TEST(Orientation, InverseUndoesEachCode)
{
    const QImage stored = testsupport::gradientImage(37, 64 + 29); // crosses a tile edge
    for (int code = 1; code <= 8; ++code) {
        SCOPED_TRACE(code);
        const ImageOrientation o = orientationFromCode(code);
        const QImage back = orientedUpright(orientedUpright(stored, o), inverseOrientation(o));
        EXPECT_EQ(testsupport::maxChannelDifference(back, stored), 0);
        EXPECT_EQ(orientationSwapsAxes(o), code >= 5);
    }
}

TEST(Orientation, TreatsUnknownCodesAsUpright)
{
    for (const long long code : {0ll, 9ll, -1ll, 1ll << 40})
        EXPECT_EQ(orientationFromCode(code), ImageOrientation::Up);
    const QImage stored = testsupport::gradientImage();
    EXPECT_EQ(orientedUpright(stored, static_cast<ImageOrientation>(42)), stored);
    EXPECT_TRUE(orientedUpright(QImage(), ImageOrientation::Right).isNull());
}
