/*
 * Checks the pure rectangle arithmetic: fitting, centring, keeping inside a frame, and the eight
 * resize handles. Coordinates have y pointing up, so the top edge of a frame is its y plus its
 * height. Results are compared exactly, with inputs chosen to give exact values. A few colour and
 * swap helpers follow at the end.
 */
#include "toolkit/CGCocoaGlue.h"

#include <gtest/gtest.h>

// The smaller of the two ratios decides: 100 by 50 in 400 by 400 gives min(4, 8) = 4, hence 400 by
// 200. Without enlarge, a rectangle that already fits keeps its size. A fitted result starts at
// (0, 0) whatever the origins were, but a side under 1 returns the rectangle itself, or the frame
// if the frame is the thin one.
TEST(CGCocoaGlueGeometry, FitRectIntoFrame)
{
    struct Case {
        CGRect rect, frame;
        bool enlarge;
        CGRect expected;
    } const cases[] = {
        {CGRectMake(0, 0, 100, 50), CGRectMake(0, 0, 400, 400), false, CGRectMake(0, 0, 100, 50)},
        {CGRectMake(0, 0, 100, 50), CGRectMake(0, 0, 400, 400), true, CGRectMake(0, 0, 400, 200)},
        {CGRectMake(0, 0, 300, 100), CGRectMake(0, 0, 150, 150), false, CGRectMake(0, 0, 150, 50)},
        {CGRectMake(0, 0, 100, 300), CGRectMake(0, 0, 150, 150), false, CGRectMake(0, 0, 50, 150)},
        {CGRectMake(7, 9, 100, 50), CGRectMake(3, 4, 400, 400), false, CGRectMake(0, 0, 100, 50)},
        {CGRectMake(5, 5, 0.5, 50), CGRectMake(0, 0, 400, 400), true, CGRectMake(5, 5, 0.5, 50)},
        {CGRectMake(0, 0, 100, 50), CGRectMake(1, 2, 400, 0.9), true, CGRectMake(1, 2, 400, 0.9)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGCOCOAGLUE_CGFITRECTINTOFRAMEPRESERVINGPROPORTIONS(c.rect, c.frame, c.enlarge), c.expected);
}

TEST(CGCocoaGlueGeometry, CentreAndKeepInside)
{
    // Half of the spare room is added to the outer origin: 100 + (50 - 10) / 2 = 120 and 200 + (40
    // - 20) / 2 = 210.
    EXPECT_EQ(CGCOCOAGLUE_CGCENTERRECTINRECT(CGRectMake(0, 0, 10, 20), CGRectMake(100, 200, 50, 40)),
              CGRectMake(120, 210, 10, 20));
    struct Case {
        CGRect rect, frame, expected;
    } const cases[] = {
        // Overhanging the right edge by 20: moved 20 left.
        {CGRectMake(70, 10, 50, 20), CGRectMake(0, 0, 100, 100), CGRectMake(50, 10, 50, 20)},
        {CGRectMake(-5, -7, 50, 20), CGRectMake(0, 0, 100, 100), CGRectMake(0, 0, 50, 20)},
        {CGRectMake(80, 90, 50, 20), CGRectMake(10, 10, 100, 100), CGRectMake(60, 90, 50, 20)},
        // Wider than the frame: 200 × 50 shrinks to 100 × 25 about its centre (150, 25), then moves inside.
        {CGRectMake(50, 0, 200, 50), CGRectMake(0, 0, 100, 100), CGRectMake(0, 12.5, 100, 25)},
        {CGRectMake(20, 20, 30, 30), CGRectMake(0, 0, 100, 100), CGRectMake(20, 20, 30, 30)},
    };
    // Edges count from the frame's own origin. In the third case the right edge 130 passes 110 by
    // 20, so x goes from 80 to 60, while the top edge at exactly 110 is left alone.
    for (const auto& c : cases)
        EXPECT_EQ(CGCOCOAGLUE_MAKECGRECTFITINTOCGFRAME(c.rect, c.frame), c.expected);
}

TEST(CGCocoaGlueGeometry, HandlePoints)
{
    const CGRect frame = CGRectMake(10, 20, 100, 50);
    // Handles run clockwise from the top left corner: 1, 3, 5 and 7 are corners, 2, 4, 6 and 8 the
    // middles of sides. The table starts at index 0, hence handle - 1 below.
    const CGPoint expected[] = {{10, 70}, {60, 70}, {110, 70}, {110, 45}, {110, 20}, {60, 20}, {10, 20}, {10, 45}};
    for (int handle = 1; handle <= 8; ++handle) {
        EXPECT_EQ(CGCOCOAGLUE_CGGETXFROMHANDLE(frame, handle), expected[handle - 1].x) << handle;
        EXPECT_EQ(CGCOCOAGLUE_CGGETYFROMHANDLE(frame, handle), expected[handle - 1].y) << handle;
    }
    // Numbers outside 1 to 8 give 0 for both coordinates, not a point of the frame.
    for (int handle : {0, 9, -1}) {
        EXPECT_EQ(CGCOCOAGLUE_CGGETXFROMHANDLE(frame, handle), 0);
        EXPECT_EQ(CGCOCOAGLUE_CGGETYFROMHANDLE(frame, handle), 0);
    }
    // The last argument is half the side: handle 5 lies at (110, 20), so 5 gives a square of 10
    // starting at (105, 15).
    EXPECT_EQ(CGCOCOAGLUE_CGGETHANDLEFORFRAME(frame, 5, 5), CGRectMake(105, 15, 10, 10));
    EXPECT_EQ(CGCOCOAGLUE_CGGETHANDLEFORFRAME(frame, 1, 2), CGRectMake(8, 68, 4, 4));
    // Handle 0 is centred on the frame's origin (10, 20) here, although the two getters above
    // return 0 for it.
    EXPECT_EQ(CGCOCOAGLUE_CGGETHANDLEFORFRAME(frame, 0, 5), CGRectMake(5, 15, 10, 10)) << "frame origin";
}

TEST(CGCocoaGlueGeometry, GrowFrameByHandle)
{
    const CGRect frame = CGRectMake(10, 20, 100, 50);
    // Handles 1, 7 and 8 move the left edge, so x gains 3 and the width loses 3; the others widen
    // by 3. Handles 5, 6 and 7 move the bottom edge in the same way by 4; the others grow in
    // height. Side handles thus change both dimensions.
    const CGRect expected[] = {
        CGRectMake(13, 20, 97, 54),  CGRectMake(10, 20, 103, 54), CGRectMake(10, 20, 103, 54),
        CGRectMake(10, 20, 103, 54), CGRectMake(10, 24, 103, 46), CGRectMake(10, 24, 103, 46),
        CGRectMake(13, 24, 97, 46),  CGRectMake(13, 20, 97, 54),
    };
    for (int handle = 1; handle <= 8; ++handle)
        EXPECT_EQ(CGCOCOAGLUE_CGGROWFRAMEBYHANDLE(frame, 3, 4, handle), expected[handle - 1]) << handle;
    EXPECT_EQ(CGCOCOAGLUE_CGGROWFRAMEBYHANDLE(frame, 3, 4, 0), CGRectMake(10, 20, 103, 54));
}

TEST(CGCocoaGlueGeometry, ColoursAndSmallHelpers)
{
    RGBColor color;
    CGCOCOAGLUE_CGSETRGBCOLORF(1.0, 0.5, 0.0, color);
    // 32639 is 127 times 257: 0.5 is first cut to 8 bits (127.5 to 127) and then widened. Scaling
    // straight to 65535 would give 32767.
    EXPECT_EQ(color, (RGBColor{65535, 32639, 0}));
    CGCOCOAGLUE_CGSETRGBCOLOR(1, 2, 3, color);
    EXPECT_EQ(color, (RGBColor{1, 2, 3}));

    CGFloat w = 0, h = 0;
    // Only the size is handed back; the origin (1, 2) plays no part.
    CGCOCOAGLUE_CGGETDIMS(CGRectMake(1, 2, 30, 40), w, h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 40);
    SInt32 a = 1, b = 2;
    CGCOCOAGLUE_SWAPLONGINT(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}
