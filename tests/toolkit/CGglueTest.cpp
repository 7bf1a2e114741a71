/*
 * Checks the conversions between QuickDraw and Quartz rectangles, the reading of image sizes,
 * proportional fitting and colour conversion. QuickDraw counts y downwards from the top and Quartz
 * upwards from the bottom, so most expected values hinge on whether a call flips y within the
 * frame. The size tests go past the 16-bit range of Rect on purpose.
 */
#include "toolkit/CGglue.h"

#include "support/fakes.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

namespace {

using testsupport::qdRect;

// QImage leaves new pixels uninitialised, hence the fill; only the size matters to the tests.
CGImageRef blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    return CGImageCreateWithQImage(image);
}

} // namespace

TEST(CGglue, QuickDrawToQuartzRectangles)
{
    const Rect frame = qdRect(0, 0, 300, 400); // 300 wide, 400 high
    // The bottom edge at 50 from the top of a 400 high frame becomes y = 400 − 50 = 350.
    EXPECT_EQ(CGGLUE_QDRECTTOGCRECT(qdRect(20, 10, 120, 50), frame), CGRectMake(20, 350, 100, 40));
    EXPECT_EQ(CGGLUE_QDRECTTOGCRECT(frame, frame), CGRectMake(0, 0, 300, 400));
    // No flip here: the second rectangle's origin is added, 20 + 5 and 10 + 7.
    EXPECT_EQ(CGGLUE_QDRECTTOQDCGRECT(qdRect(20, 10, 120, 50), qdRect(5, 7, 300, 400)), CGRectMake(25, 17, 100, 40));
    float x = -1, y = -1;
    CGGLUE_QDCOORDS2CGCOORDS(0, 0, frame, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 400);
    EXPECT_EQ(CGGLUE_QDCROP2CGCROP(qdRect(20, 10, 120, 50), nullptr), CGRectMake(20, 10, 100, 40));
    EXPECT_EQ(CGGLUE_CGRECTMAKE(1.5f, 2, 3, 4), CGRectMake(1.5, 2, 3, 4));
}

TEST(CGglue, ImageSizesKeepThirtyTwoBits)
{
    SInt32 w = -1, h = -1;
    CGGLUE_GETIMAGEDIMS(nullptr, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(CGGLUE_GETIMAGERECT(nullptr), Rect{});
    EXPECT_EQ(CGGLUE_CALCPROPORTIONALIMAGEFORFRAME(nullptr, qdRect(0, 0, 400, 300)), Rect{});

    // 40000 does not fit a signed 16-bit coordinate, whose largest value is 32767.
    const CGImageRef wide = blankImage(40000, 4);
    CGGLUE_GETIMAGEDIMS(wide, w, h);
    EXPECT_EQ(w, 40000);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(CGGLUE_GETIMAGERECT(wide), qdRect(0, 0, 32767, 4)) << "held, not wrapped";
    // The width sets the scale, and 4 * 400 / 40000 = 0.04 is cut to a height of 0. The tall image
    // loses its width the same way.
    EXPECT_EQ(CGGLUE_CALCPROPORTIONALIMAGEFORFRAME(wide, qdRect(0, 0, 400, 300)), qdRect(0, 0, 400, 0));
    EXPECT_EQ(CGGLUE_CALCPROPORTIONALIMAGEFORFRAME(blankImage(4, 40000), qdRect(0, 0, 400, 300)), qdRect(0, 0, 0, 300));
    // The width limits: 400 / 800 is less than 300 / 400, so the height becomes 200.
    EXPECT_EQ(CGGLUE_CALCPROPORTIONALIMAGEFORFRAME(blankImage(800, 400), qdRect(0, 0, 400, 300)),
              qdRect(0, 0, 400, 200));
}

TEST(CGglue, ColourDropsTheLowByte)
{
    testsupport::resetFakes();
    // 32768 is 0x8000; its high byte 128 over 255 gives the expected green.
    const CGColorRef color = CGGLUE_RGBCOLOR2CGCOLORREF({65535, 32768, 0}, 255, CGColorSpaceCreateDeviceRGB());
    ASSERT_TRUE(color);
    EXPECT_FLOAT_EQ(float(color->red), 1.0f);
    EXPECT_FLOAT_EQ(float(color->green), 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(float(color->blue), 0.0f);
    EXPECT_FLOAT_EQ(float(color->alpha), 1.0f);

    // A missing colour space ends the process after showing an alert, so no null colour is
    // returned.
    EXPECT_THROW(CGGLUE_RGBCOLOR2CGCOLORREF({0, 0, 0}, 255, nullptr), testsupport::Terminated);
    ASSERT_FALSE(testsupport::alerts().shown.isEmpty());
    EXPECT_TRUE(testsupport::alerts().shown[0].message.contains(
        "NIL ColorSpace -- Color Space for allocation in RGBColor2CGColorRef"));
}
