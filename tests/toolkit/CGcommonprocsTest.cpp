/*
 * Checks bitmap context allocation, solid colour images, polygon and rounded rectangle paths, and
 * the small geometry conversions between Cocoa and Quartz. Contexts are made through the
 * allocation calls and then read back as pixels, path boxes or dimensions. Calls that end the
 * process show up here as a Terminated exception together with a recorded alert.
 */
#include "toolkit/CGcommonprocs.h"

#include "toolkit/COCommonprocs.h"
#include "toolkit/CocoaGlue.h"

#include "support/fakes.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

namespace {

using testsupport::qdRect;

} // namespace

TEST(CGcommonprocs, ContextsAndTheirDescription)
{
    // An empty rectangle still gives a usable RGB context of 1 × 1 pixel, hence 4 bytes per row.
    CGContextRef empty = CGCOMMONPROCS_ALLOCATERECTRGBCONTEXT(qdRect(5, 5, 5, 5), true);
    ASSERT_TRUE(empty);
    // The outputs start out non-zero and non-null, so a value the call fails to write shows up.
    std::size_t w = 9, h = 9, bpr = 9;
    void* data = &w;
    CGCOMMONPROCS_GETCGBCONTEXTINFO(empty, w, h, bpr, data);
    EXPECT_EQ(w, 1u);
    EXPECT_EQ(h, 1u);
    EXPECT_EQ(bpr, 4u);
    EXPECT_NE(data, nullptr);

    // A null context sets the sizes to zero and the data pointer to null; it does not leave the
    // old values standing.
    CGCOMMONPROCS_GETCGBCONTEXTINFO(nullptr, w, h, bpr, data);
    EXPECT_EQ(w + h + bpr, 0u);
    EXPECT_EQ(data, nullptr);

    for (bool managed : {true, false}) {
        CGContextRef grey = CGCOMMONPROCS_ALLOCATERECTGRAYCONTEXT(qdRect(0, 0, 7, 3), managed);
        ASSERT_TRUE(grey);
        CGCOMMONPROCS_GETCONTEXTDIMS(grey, w, h);
        EXPECT_EQ(w, 7u);
        EXPECT_EQ(h, 3u);
        EXPECT_EQ(CGBitmapContextGetBitsPerPixel(grey), 8u);
        CGCOMMONPROCS_DISPOSECONTEXTBUFFER(grey);
        CGContextFillRect(grey, CGRectMake(0, 0, 7, 3)); // still drawable: the buffer goes with the context
    }
    CGContextRef own = CGCOMMONPROCS_ALLOCATERECTRGBCONTEXT(qdRect(0, 0, 3, 2), false);
    // Three pixels of 4 bytes make 12, so the rows carry no padding.
    EXPECT_EQ(CGBitmapContextGetBytesPerRow(own), 12u);
}

TEST(CGcommonprocs, GreyContextOfAnEmptyRectEndsTheProcess)
{
    // Starts from a clean alert list, so shown[0] below is the message of this call. Unlike the
    // RGB allocation, the grey one does not widen an empty rectangle to one pixel.
    testsupport::resetFakes();
    EXPECT_THROW(CGCOMMONPROCS_ALLOCATERECTGRAYCONTEXT(qdRect(0, 0, 0, 5), true), testsupport::Terminated);
    ASSERT_FALSE(testsupport::alerts().shown.isEmpty());
    EXPECT_TRUE(testsupport::alerts().shown[0].message.contains(
        "Unable to allocate new CGContext from fast memory in AllocateRectGrayContext"));
}

TEST(CGcommonprocs, SolidColourImages)
{
    // The width 3.7 is cut to 3, not rounded to 4, and the 16-bit green 0x8000 becomes 128.
    const CGImageRef image = CGCOMMONPROCS_CREATESOLIDCOLORIMAGE(CGRectMake(0, 0, 3.7, 2), {0xFFFF, 0x8000, 0}, 1.0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->qimage().size(), QSize(3, 2));
    EXPECT_EQ(image->qimage().pixel(2, 1), qRgba(255, 128, 0, 255));

    // An origin other than (0, 0) leaves the part outside clear (y up: the bottom row is filled).
    const CGImageRef offset = CGCOMMONPROCS_CREATESOLIDRGBCOLORIMAGE(CGRectMake(1, 0, 2, 1), 0, 0, 1, 1);
    EXPECT_EQ(offset->qimage().pixel(0, 0), 0u);
    EXPECT_EQ(offset->qimage().pixel(1, 0), 0xFF0000FFu);
}

TEST(CGcommonprocs, PolygonPassesThroughItsCorners)
{
    // Corner i lies at i quarter turns around the centre (1, 1) with radius 1, starting at (2, 1).
    // The fifth element leads back to the start.
    const CGPathRef path = CGCOMMONPROCS_CREATEPOLYGONALPATHINRECT(CGRectMake(0, 0, 2, 2), 4, 0);
    ASSERT_TRUE(path);
    const QPointF expected[] = {{2, 1}, {1, 2}, {0, 1}, {1, 0}, {2, 1}};
    ASSERT_EQ(path->path.elementCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(path->path.elementAt(i).x, expected[i].x(), 1e-12) << i;
        EXPECT_NEAR(path->path.elementAt(i).y, expected[i].y(), 1e-12) << i;
    }
}

TEST(CGcommonprocs, RoundedRectangles)
{
    CGContextRef c = CGCOMMONPROCS_ALLOCATERECTRGBCONTEXT(qdRect(0, 0, 40, 40), true);
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    // Centred on (20, 20), 30 × 30, corners of radius 10.
    CGCOMMONPROCS_CGDRAWROUNDRECT(c, CGRectMake(20, 20, 30, 30), 10, false, true);
    const QImage& pixels = *CGBitmapContextGetQImage(c);
    // The rectangle spans 5 to 35 both ways. Pixel (6, 6) is about 12 from the corner's arc centre
    // (15, 15), beyond the radius of 10.
    EXPECT_EQ(pixels.pixel(20, 20), 0xFFFF0000u);
    EXPECT_EQ(pixels.pixel(20, 6), 0xFFFF0000u) << "edge middle";
    EXPECT_EQ(pixels.pixel(6, 6), 0u) << "corner rounded off";
    EXPECT_TRUE(CGContextIsPathEmpty(c));

    CGCOMMONPROCS_CGADDROUNDEDRECTTOPATH(c, CGRectMake(0, 0, 40, 20), 10, 10);
    const CGRect box = CGContextGetPathBoundingBox(c);
    EXPECT_NEAR(box.size.width, 40, 1e-9);
    EXPECT_NEAR(box.size.height, 20, 1e-9);
    // The matrix must be back to identity, or whatever the caller draws next would be displaced or
    // scaled.
    EXPECT_TRUE(CGAffineTransformIsIdentity(CGContextGetCTM(c)));
    // Drops the first rounded rectangle; otherwise the next bounding box would cover both shapes.
    CGContextBeginPath(c);
    // With a corner width of 0 the path's box is exactly the given rectangle.
    CGCOMMONPROCS_CGADDROUNDEDRECTTOPATH(c, CGRectMake(1, 2, 3, 4), 0, 5);
    EXPECT_EQ(CGContextGetPathBoundingBox(c), CGRectMake(1, 2, 3, 4));
}

TEST(CGcommonprocs, CocoaAndQuartzGeometry)
{
    // Each origin gets half the spare room: 100 + (50 − 10) / 2 = 120 and 200 + (40 − 20) / 2 =
    // 210.
    EXPECT_EQ(CGCOMMONPROCS_CENTERCGRECTINCGRECT(CGRectMake(0, 0, 10, 20), CGRectMake(100, 200, 50, 40)),
              CGRectMake(120, 210, 10, 20));
    const NSRect ns = NSMakeRect(1, 2, 3, 4);
    EXPECT_EQ(COCOAGLUE_NSRECT2CGRECT(ns), CGRectMake(1, 2, 3, 4));
    EXPECT_EQ(COCOAGLUE_CGRECT2NSRECT(CGRectMake(1, 2, 3, 4)), ns);
    EXPECT_EQ(COCOAGLUE_NS2CGPOINT(NSMakePoint(5, 6)), CGPointMake(5, 6));
    EXPECT_TRUE(COCOMMONPROCS_ISSAMERECT(ns, NSMakeRect(1, 2, 3, 4)));
    // The comparison has no tolerance: a difference of 0.0001 is enough to make the rectangles
    // differ.
    EXPECT_FALSE(COCOMMONPROCS_ISSAMERECT(ns, NSMakeRect(1, 2, 3, 4.0001)));
}
