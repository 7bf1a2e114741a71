/*
 * Checks cutting images to a frame's proportions, turning them by orientation code, inverting a
 * context and making grey masks. The cutting tests use an image whose pixels encode their own
 * coordinates, so the first pixel of a cut tells where it was taken from. The turning tests
 * instead follow one red row along the edges. Frames are given as top, left, bottom, right.
 */
#include "toolkit/CGglue.h"

#include "support/fakes.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

namespace {

// Each pixel names its own position: x and y below 256 in red and green, their 256s in blue.
CGImageRef positions(int width, int height)
{
    // Pixel (300, 300) gets red 44, green 44 and blue 64 + 1 = 65. The code is unambiguous only
    // for widths up to 1024 and heights up to 16384, as blue holds both multiples.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, x / 256 * 64 + y / 256));
    return CGImageCreateWithQImage(image);
}

// The cut's top-left pixel in the source, read back from the colour code.
QPoint origin(const CGImageRef& cut)
{
    // The integer division must come before the multiplication: blue 65 gives 65 / 64 * 256 = 256
    // for x and 65 % 64 * 256 = 256 for y.
    const QRgb p = cut->qimage().pixel(0, 0);
    return {qRed(p) + qBlue(p) / 64 * 256, qGreen(p) + qBlue(p) % 64 * 256};
}

// Red up to the smoothing of a turn drawn through a context.
bool isRed(QRgb p) { return qRed(p) > 240 && qBlue(p) < 16; }

QSize sizeOf(const CGImageRef& image)
{
    return {static_cast<int>(CGImageGetWidth(image)), static_cast<int>(CGImageGetHeight(image))};
}

// Gives each test freshly reset fakes.
class CGglueImages : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

} // namespace

TEST_F(CGglueImages, BestFittingCutIsTheLargestCentredPart)
{
    struct Case {
        int iw, ih;
        Rect frame;
        QSize size;
        QPoint at;
    };
    // The cut keeps the full length of one side and centres the other. For 400 × 300 in a square
    // frame x starts at (400 − 300) / 2 = 50; a width of 401 gives 50.5, cut down to 50. The
    // second frame is 100 wide and 50 high, so it takes 400 × 200.
    for (const Case& c :
         {Case{400, 300, {0, 0, 10, 10}, {300, 300}, {50, 0}}, Case{400, 300, {0, 0, 50, 100}, {400, 200}, {0, 50}},
          Case{401, 300, {0, 0, 10, 10}, {300, 300}, {50, 0}}, Case{300, 400, {0, 0, 20, 10}, {200, 400}, {50, 0}}}) {
        const CGImageRef cut = CGGLUE_CREATEBESTFITTINGIMAGEFORFRAME(positions(c.iw, c.ih), c.frame);
        ASSERT_TRUE(cut);
        EXPECT_EQ(sizeOf(cut), c.size) << c.iw << "x" << c.ih;
        EXPECT_EQ(origin(cut), c.at) << c.iw << "x" << c.ih;
    }
    EXPECT_FALSE(CGGLUE_CREATEBESTFITTINGIMAGEFORFRAME(nullptr, {0, 0, 10, 10}));
    // A frame of zero height has no proportion to fit, so there is no image.
    EXPECT_FALSE(CGGLUE_CREATEBESTFITTINGIMAGEFORFRAME(positions(4, 4), {0, 0, 0, 10}));
}

TEST_F(CGglueImages, AnchoredCutIsPushedByTheDirection)
{
    // A 400 × 300 image cut square (300 × 300) and a 300 × 400 one cut wide (300 × 150).
    const CGImageRef wide = positions(400, 300), tall = positions(300, 400);
    const Rect square{0, 0, 10, 10}, flat{0, 0, 10, 20};
    struct Case {
        SInt16 direction;
        QPoint wideAt, tallAt;
    };
    // Codes 1 to 8 go clockwise from the left edge: left, top left, top and so on to bottom left.
    // Codes 0 and 9 centre. The wide image has 100 spare columns, giving x 0, 50 or 100; the tall
    // one has 250 spare rows, giving y 0, 125 or 250.
    for (const Case& c :
         {Case{0, {50, 0}, {0, 125}}, Case{1, {0, 0}, {0, 125}}, Case{2, {0, 0}, {0, 0}}, Case{3, {50, 0}, {0, 0}},
          Case{4, {100, 0}, {0, 0}}, Case{5, {100, 0}, {0, 125}}, Case{6, {100, 0}, {0, 250}},
          Case{7, {50, 0}, {0, 250}}, Case{8, {0, 0}, {0, 250}}, Case{9, {50, 0}, {0, 125}}}) {
        const CGImageRef a = CGGLUE_CREATEBESTFITTINGIMAGEFORFRAMEFROMDIRECTION(wide, square, c.direction);
        const CGImageRef b = CGGLUE_CREATEBESTFITTINGIMAGEFORFRAMEFROMDIRECTION(tall, flat, c.direction);
        EXPECT_EQ(sizeOf(a), QSize(300, 300)) << c.direction;
        EXPECT_EQ(origin(a), c.wideAt) << c.direction;
        EXPECT_EQ(sizeOf(b), QSize(300, 150)) << c.direction;
        EXPECT_EQ(origin(b), c.tallAt) << c.direction;
    }
}

TEST_F(CGglueImages, SubImageOfAnEmptyRectangleIsOnePixel)
{
    // The empty rectangle is widened to one pixel at its own corner, so the result is an image and
    // not null.
    const CGImageRef cut = CGGLUE_CREATESUBIMAGEFROMQDRECT(positions(40, 30), {10, 10, 10, 10});
    EXPECT_EQ(sizeOf(cut), QSize(1, 1));
    EXPECT_EQ(origin(cut), QPoint(10, 10));
    EXPECT_FALSE(CGGLUE_CREATESUBIMAGEFROMQDRECT(nullptr, {0, 0, 1, 1}));
}

TEST_F(CGglueImages, TurnsByOrientationCode)
{
    // Unequal sides show whether a turn swapped width and height.
    QImage source(30, 20, QImage::Format_ARGB32_Premultiplied);
    source.fill(0xFF0000FF);
    for (int x = 0; x < 30; ++x)
        source.setPixel(x, 0, 0xFFFF0000); // the top row red
    const CGImageRef image = CGImageCreateWithQImage(source);

    // A clockwise quarter turn carries the top row to the right column, x 19; the left turn
    // carries it to column 0.
    const CGImageRef right = CGGLUE_CREATERIGHTROTATEDIMAGE(image);
    ASSERT_EQ(sizeOf(right), QSize(20, 30));
    EXPECT_TRUE(isRed(right->qimage().pixel(19, 15)));
    EXPECT_EQ(right->qimage().pixel(0, 15), 0xFF0000FFu);

    const CGImageRef left = CGGLUE_CREATELEFTROTATEDIMAGE(image);
    ASSERT_EQ(sizeOf(left), QSize(20, 30));
    EXPECT_TRUE(isRed(left->qimage().pixel(0, 15)));

    // Code 3 is the half turn: the size stays and the top row becomes row 19.
    const CGImageRef half = CGGLUE_CREATEROTATEIMAGEFROMIMAGE(image, 3);
    ASSERT_EQ(sizeOf(half), QSize(30, 20));
    EXPECT_TRUE(isRed(half->qimage().pixel(15, 19)));
    EXPECT_EQ(half->qimage().pixel(15, 0), 0xFF0000FFu);

    // These codes give back the picture unturned. Converting to the source's format leaves only
    // the pixel contents to compare.
    for (SInt16 code : {1, 2, 4}) {
        const CGImageRef copy = CGGLUE_CREATEROTATEIMAGEFROMIMAGE(image, code);
        EXPECT_EQ(copy->qimage().convertToFormat(source.format()), source) << code;
    }
    EXPECT_FALSE(CGGLUE_CREATELEFTROTATEDIMAGE(nullptr));
}

TEST_F(CGglueImages, InvertingTurnsRedIntoCyan)
{
    CGContextRef c = testsupport::whiteContext(4, 4);
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 4, 4));
    CGGLUE_INVERTCONTEXT(c);
    EXPECT_EQ(CGBitmapContextGetQImage(c)->pixel(1, 1), 0xFF00FFFFu);
    // A blend mode left over from the inversion would alter whatever is drawn next.
    EXPECT_EQ(c->gstate().blendMode, kCGBlendModeNormal);
    EXPECT_THROW(CGGLUE_INVERTCONTEXT(nullptr), testsupport::Terminated);
}

TEST_F(CGglueImages, MaskIsAGreyCopy)
{
    QImage source(6, 4, QImage::Format_ARGB32_Premultiplied);
    source.fill(0xFFFFFFFF);
    // One black pixel in white shows that the mask keeps the brightness as it is and does not
    // invert it.
    source.setPixel(0, 0, 0xFF000000);
    const CGImageRef mask = CGGLUE_CREATEMASKFROMIMAGE(CGImageCreateWithQImage(source));
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->qimage().format(), QImage::Format_Grayscale8);
    EXPECT_EQ(sizeOf(mask), QSize(6, 4));
    EXPECT_EQ(qGray(mask->qimage().pixel(0, 0)), 0);
    EXPECT_EQ(qGray(mask->qimage().pixel(3, 2)), 255);
    EXPECT_FALSE(CGGLUE_CREATEMASKFROMIMAGE(nullptr));
}
