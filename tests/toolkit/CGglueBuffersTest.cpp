/*
 * Checks the ways pixels move between graphics worlds, raw buffers, images, JPEG data and
 * pictures. The tests write known colours into a world or buffer, convert it, and read single
 * pixels of the result. Rect values are in the order top, left, bottom, right, while image rows
 * count from the top and Quartz rectangles from the bottom. The fixture resets the fakes first
 * because some tests count the alerts shown.
 */
#include "toolkit/CFDataUtils_jpeg.h"
#include "toolkit/CGglue.h"
#include "toolkit/commonprocs_gworlds.h"

#include "support/fakes.h"
#include "support/testutils.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class CGglueBuffers : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

// Clears the new world to one colour, so a test knows every pixel before it changes some.
GWorldPtr world(int width, int height, const RGBColor& colour)
{
    GWorldPtr w = COMMONPROCS_ALLOCATEGWORLD(static_cast<SInt16>(width), static_cast<SInt16>(height));
    COMMONPROCS_CLEARGW(w.get(), colour);
    return w;
}

} // namespace

TEST_F(CGglueBuffers, JpegOfAWorldDecodesToItsSize)
{
    // Neither side is a multiple of the 8-pixel JPEG block, so block padding would show in the
    // decoded size.
    GWorldPtr w = world(37, 21, {0xFFFF, 0x8000, 0});
    const QByteArray jpeg = CFDATAUTILS_CONVERTGWTOJPEGINCFDATA(w.get());
    ASSERT_FALSE(jpeg.isEmpty());
    QBuffer device;
    device.setData(jpeg);
    QImageReader reader(&device, "jpeg");
    const QImage decoded = reader.read();
    EXPECT_EQ(decoded.size(), QSize(37, 21));
    // JPEG is lossy, so the colour is compared with a tolerance.
    EXPECT_NEAR(qRed(decoded.pixel(10, 10)), 255, 4);
    EXPECT_TRUE(CFDATAUTILS_CONVERTGWTOJPEGINCFDATA(nullptr).isNull());
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(CGglueBuffers, WorldImagesReadThePixelsInTheirLayout)
{
    GWorldPtr w = world(4, 4, {0, 0, 0});
    auto* first = reinterpret_cast<QRgb*>(w->pixels.scanLine(0));
    first[0] = 0x80FF0000; // half alpha over full red: premultiplied it is not
    EXPECT_EQ(CGGLUE_GWORLD2CGIMAGENOALPHA(w.get())->qimage().pixel(0, 0), 0xFFFF0000u);
    // Reading the pixel as plain ARGB and premultiplying it scales red 0xFF by 0x80 / 255, which
    // gives 0x80.
    const QRgb plain = CGGLUE_GWORLD2CGIMAGERGBANOPREMULTIPLY(w.get())->qimage().pixel(0, 0);
    EXPECT_EQ(qAlpha(plain), 0x80);
    EXPECT_NEAR(qRed(plain), 0x80, 1);
    EXPECT_EQ(CGGLUE_GWORLD2CGIMAGE2(w.get())->qimage().pixel(1, 1), 0xFF000000u);
    EXPECT_FALSE(CGGLUE_GWORLD2CGIMAGE2(nullptr));
    // Only the null world raises an alert; the conversions before it raise none.
    EXPECT_EQ(testsupport::alerts().shown.size(), 1);
}

TEST_F(CGglueBuffers, BuffersBecomeImagesAndWorlds)
{
    const Rect bounds{10, 20, 13, 25}; // 5 × 3, away from the origin
    // Five pixels need 20 bytes, so each row ends in 4 bytes of padding. Code that ignored the row
    // stride would miss the pixel set below.
    const SInt32 rowBytes = 24;
    std::shared_ptr<unsigned char[]> buffer(new unsigned char[rowBytes * 3]());
    const QRgb pixel = 0xFF102030;
    // Byte 24 * 2 + 4 * 4 = 64 is the last pixel, column 4 of row 2; the rest of the buffer is
    // zero.
    std::memcpy(buffer.get() + rowBytes * 2 + 4 * 4, &pixel, 4);

    const CGImageRef image = CGGLUE_BUFFER2CGIMAGE(buffer, bounds, rowBytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->qimage().size(), QSize(5, 3));
    EXPECT_EQ(image->qimage().pixel(4, 2), pixel);

    GWorldPtr w = CGGLUE_BUFFER2GWORLD(buffer, bounds, rowBytes);
    ASSERT_TRUE(w);
    // The world starts at 0 although the bounds start at left 20; only their size is taken over.
    const Rect portRect = COMMONPROCS_GETPORTRECT(w.get());
    EXPECT_EQ(portRect.left, 0);
    EXPECT_EQ(portRect.right, 5);
    CGGLUE_GWCLEARRECT(w.get(), {0, 0, 3, 5});
    EXPECT_EQ(buffer[rowBytes * 2 + 4 * 4], 0); // drawn straight into the caller's memory
}

TEST_F(CGglueBuffers, PortCombinedWithAMask)
{
    GWorldPtr picture = world(4, 2, {0xFFFF, 0, 0});
    GWorldPtr mask = world(4, 2, {0xFFFF, 0xFFFF, 0xFFFF});
    CGGLUE_CGPAINTRECTINGW(mask.get(), {0, 0, 2, 2}, 0, 0, 0, 1); // the left half black

    // Black in the mask makes the picture transparent and white keeps it; passing true swaps the
    // two.
    const QImage kept = CGGLUE_CGCOMBINEGWANDMASKTOIMAGE(picture.get(), mask.get(), false)->qimage();
    EXPECT_EQ(qAlpha(kept.pixel(0, 0)), 0);
    EXPECT_EQ(kept.pixel(3, 1), 0xFFFF0000u);

    const QImage inverted = CGGLUE_CGCOMBINEGWANDMASKTOIMAGE(picture.get(), mask.get(), true)->qimage();
    EXPECT_EQ(inverted.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(qAlpha(inverted.pixel(3, 1)), 0);

    // Without a mask the picture comes through opaque, but without a picture there is no image.
    EXPECT_EQ(CGGLUE_CGCOMBINEGWANDMASKTOIMAGE(picture.get(), nullptr, false)->qimage().pixel(0, 0), 0xFFFF0000u);
    EXPECT_FALSE(CGGLUE_CGCOMBINEGWANDMASKTOIMAGE(nullptr, mask.get(), false));
}

TEST_F(CGglueBuffers, APictureDrawsScaledThroughItsQuartzReference)
{
    EXPECT_FALSE(CGGLUE_PICTHANDLE2QDPICTREF(nullptr));
    QImage halves(4, 2, QImage::Format_ARGB32_Premultiplied);
    halves.fill(Qt::red);
    for (int y = 0; y < 2; ++y)
        halves.setPixel(2, y, qRgb(0, 0, 255)), halves.setPixel(3, y, qRgb(0, 0, 255));
    QDPictRef pict = CGGLUE_PICTHANDLE2QDPICTREF(
        std::make_shared<const Picture>(Picture{halves, testsupport::qdRect(10, 20, 14, 22)}));
    ASSERT_TRUE(pict); // holds the picture: the handle above is gone
    // The frame's position (10, 20) is dropped and only its size of 4 × 2 stays.
    EXPECT_TRUE(CGRectEqualToRect(QDPictGetBounds(pict), CGRectMake(0, 0, 4, 2)));

    CGContextRef context = testsupport::whiteContext(40, 20);
    // Quartz y 0 to 10 is rows 10 to 19 of this 20-row context. Each source pixel becomes 10 × 5,
    // so blue starts at column 20.
    ASSERT_EQ(QDPictDrawToCGContext(context.get(), CGRectMake(0, 0, 40, 10), pict), noErr);
    const QImage drawn = CGBitmapContextCreateImage(context.get())->qimage();
    EXPECT_EQ(drawn.pixel(5, 15), qRgb(255, 0, 0)); // lower half, y up
    EXPECT_EQ(drawn.pixel(35, 15), qRgb(0, 0, 255));
    EXPECT_EQ(drawn.pixel(20, 5), qRgb(255, 255, 255));
}
