/*
 * Checks two image helpers: one extracts an image's alpha channel as an 8-bit grey mask, the other
 * mirrors an image horizontally or vertically. Inputs come from fixture files or from QImages
 * built in place, are wrapped as CGImageRef, and the results are read back through qimage() and
 * compared pixel by pixel. Failure is reported as an empty reference, so results are tested for
 * truth before they are dereferenced.
 */
#include "toolkit/COAlphaOps.h"
#include "toolkit/CGMirror.h"

#include "platform/imageio/CGImageSource.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

namespace {

CGImageRef fixtureImage(const char* name)
{
    return CGImageSourceCreateImageAtIndex(
        CGImageSourceCreateWithURL(QUrl::fromLocalFile(testsupport::fixturePath(QString::fromLatin1(name)))), 0);
}

} // namespace

TEST(COAlphaOps, MasksTheTransparentHalf)
{
    const CGImageRef image = fixtureImage("alpha-half.png"); // left half transparent
    ASSERT_TRUE(image);
    ASSERT_TRUE(COALPHAOPS_IMAGEHASALPHA(image));
    const CGImageRef mask = COALPHAOPS_COPYALPHAMASKFROMIMAGE(image);
    ASSERT_TRUE(mask);
    const QImage& m = mask->qimage();
    ASSERT_EQ(m.format(), QImage::Format_Grayscale8);
    ASSERT_EQ(m.size(), QSize(10, 6));
    // The mask holds the alpha itself, not its inverse: transparent columns 0 to 4 read 0 and
    // opaque columns 5 to 9 read 255.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(m.constScanLine(y)[x], x < 5 ? 0 : 255) << x << "," << y;
    EXPECT_EQ(CGImageGetAlphaInfo(mask), kCGImageAlphaNone);
}

TEST(COAlphaOps, CopiesEveryAlphaOfAGradient)
{
    const CGImageRef image = CGImageCreateWithQImage(testsupport::gradientImage());
    const CGImageRef mask = COALPHAOPS_COPYALPHAMASKFROMIMAGE(image);
    ASSERT_TRUE(mask);
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 47; ++x)
            ASSERT_EQ(mask->qimage().constScanLine(y)[x], qAlpha(image->qimage().pixel(x, y)));
}

TEST(COAlphaOps, GivesNoMaskWithoutAlpha)
{
    const CGImageRef jpeg = fixtureImage("orient1.jpg");
    ASSERT_TRUE(jpeg);
    EXPECT_FALSE(COALPHAOPS_IMAGEHASALPHA(jpeg));
    EXPECT_FALSE(COALPHAOPS_COPYALPHAMASKFROMIMAGE(jpeg));
    EXPECT_FALSE(COALPHAOPS_COPYALPHAMASKFROMIMAGE(nullptr));
    // Grey pixels have no alpha channel, and their value of 200 must not be mistaken for one.
    QImage grey(4, 4, QImage::Format_Grayscale8);
    grey.fill(200);
    EXPECT_FALSE(COALPHAOPS_IMAGEHASALPHA(CGImageCreateWithQImage(grey)));
    // Even an image flagged as alpha only counts as having no alpha here.
    const auto alphaOnly = std::make_shared<const CGImage>(grey, kCGImageAlphaOnly);
    EXPECT_FALSE(COALPHAOPS_IMAGEHASALPHA(alphaOnly));
}

TEST(CGMirror, MirrorsTwiceToTheOriginal)
{
    const CGImageRef image = CGImageCreateWithQImage(testsupport::gradientImage());
    const CGImageRef h = CGMIRROR_CGCREATEHMIRRORIMAGE(image);
    const CGImageRef v = CGMIRROR_CGCREATEVMIRRORIMAGE(image);
    ASSERT_TRUE(h && v);
    // The gradient is 47 by 33, so column 0 of the mirror comes from column 46, and row 0 from row
    // 32.
    EXPECT_EQ(h->qimage().pixel(0, 3), image->qimage().pixel(46, 3));
    EXPECT_EQ(v->qimage().pixel(5, 0), image->qimage().pixel(5, 32));
    EXPECT_EQ(CGMIRROR_CGCREATEHMIRRORIMAGE(h)->qimage(), image->qimage());
    EXPECT_EQ(CGMIRROR_CGCREATEVMIRRORIMAGE(v)->qimage(), image->qimage());
    EXPECT_FALSE(CGMIRROR_CGCREATEHMIRRORIMAGE(nullptr));

    const CGImageRef jpeg = fixtureImage("orient1.jpg");
    EXPECT_EQ(CGImageGetAlphaInfo(CGMIRROR_CGCREATEVMIRRORIMAGE(jpeg)), kCGImageAlphaNoneSkipFirst);
    QImage grey(3, 2, QImage::Format_Grayscale8);
    grey.fill(9);
    // One bright pixel at the left makes the direction visible: in a row of 3 it must land at
    // index 2.
    grey.scanLine(0)[0] = 200;
    const CGImageRef greyMirror = CGMIRROR_CGCREATEHMIRRORIMAGE(CGImageCreateWithQImage(grey));
    EXPECT_EQ(greyMirror->qimage().format(), QImage::Format_Grayscale8);
    EXPECT_EQ(greyMirror->qimage().constScanLine(0)[2], 200);
}
