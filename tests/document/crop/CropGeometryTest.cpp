/*
 * Checks the arithmetic behind dragging, pinching, nudging and turning a crop, without any window.
 * The tests share one picture rectangle and one crop inside it, with y pointing up, and compare
 * the rectangle each operation returns. Two kinds of limit recur: drags are held at the picture's
 * edge or the smallest side, while a pinch or nudge that goes too far is refused and leaves the
 * crop as it was.
 */
#include "document/crop/CropGeometry.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

using namespace CropGeometry;

using testsupport::expectRectNear;

namespace {

// Spans x 10 to 410 and y 20 to 320; the limits in the tables follow from these four edges.
const CGRect kTarget = CGRectMake(10, 20, 400, 300);
const CGRect kCrop = CGRectMake(110, 70, 200, 150);

} // namespace

TEST(CropGeometry, HitTestFindsHandlesCropAreaAndNothing)
{
    struct Case {
        CGRect crop;
        CGPoint point;
        AspectCode code;
        // Handles count from 1 at the top-left corner, clockwise to 8 on the left edge; 0 means
        // dragging the whole crop and -1 a miss. At (101, 108) on the 6-point crop, handle 3 at
        // (106, 106) covers x from 101, while the squares of handles 4 and 8 end at y = 108, which
        // no longer counts, so 3 wins.
        int expected;
        const char* what;
    };
    const Case cases[] = {
        {kCrop, {110, 220}, AspectCode::Free, 1, "top-left corner (y up)"},
        {kCrop, {314, 145}, AspectCode::CustomRatio, 4, "right edge, within the 10-point square"},
        {kCrop, {106, 66}, AspectCode::OutputSize, 7, "bottom-left corner"},
        {kCrop, {200, 150}, AspectCode::Free, 0, "inside the crop"},
        {kCrop, {30, 30}, AspectCode::Free, 0, "inside the picture, outside the crop"},
        {kCrop, {5, 5}, AspectCode::Free, -1, "outside the picture"},
        {kCrop, {110, 220}, AspectCode::FixedSize, 0, "a fixed size turns a handle press into a crop drag"},
        {kCrop, {5, 5}, AspectCode::FixedSize, -1, "a fixed size outside the picture"},
        {CGRectMake(100, 100, 6, 6), {103, 103}, AspectCode::Free, 8, "overlapping squares: the highest number wins"},
        {CGRectMake(100, 100, 6, 6), {101, 108}, AspectCode::Free, 3, "overlapping squares at the top"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitTest(c.crop, kTarget, c.point, c.code), c.expected) << c.what;
}

TEST(CropGeometry, HandleDragStopsAtTheMinimumSideAndThePicture)
{
    // The crop spans x 110..310 and y 70..220; the picture x 10..410 and y 20..320.
    struct Case {
        // Odd numbers are corners and move two edges, even ones move a single edge. The edges
        // opposite the handle stay put, so a crossing drag stops 10 points short of them instead
        // of turning the crop over.
        int handle;
        CGPoint offset; // from the press point
        CGRect expected;
        const char* what;
    };
    const Case cases[] = {
        {8, {390, 0}, CGRectMake(300, 70, 10, 150), "left edge dragged right stops 10 before the right edge"},
        {8, {-400, 0}, CGRectMake(10, 70, 300, 150), "left edge dragged out stops at the picture's left edge"},
        {8, {-50, 999}, CGRectMake(60, 70, 250, 150), "an edge handle ignores the other axis"},
        {4, {-300, 0}, CGRectMake(110, 70, 10, 150), "right edge dragged left"},
        {4, {999, 0}, CGRectMake(110, 70, 300, 150), "right edge out to the picture's right edge"},
        {2, {0, 1000}, CGRectMake(110, 70, 200, 250), "top edge up to the picture's top"},
        {2, {0, -1000}, CGRectMake(110, 70, 200, 10), "top edge down to 10 above the bottom"},
        {6, {0, -1000}, CGRectMake(110, 20, 200, 200), "bottom edge down to the picture's bottom"},
        {1, {-1000, 1000}, CGRectMake(10, 70, 300, 250), "top-left corner out of the picture"},
        {5, {-1000, 1000}, CGRectMake(110, 210, 10, 10), "bottom-right corner across the crop"},
    };
    // Lies on no handle on purpose: the handle is passed in, and only the distance from the press
    // matters.
    const CGPoint press{200, 100};
    for (const Case& c : cases) {
        const HandleDrag d = HandleDrag::begin(c.handle, press, kCrop, kTarget);
        expectRectNear(d.grownTo(CGPointMake(press.x + c.offset.x, press.y + c.offset.y)), c.expected, c.what);
    }
}

TEST(CropGeometry, HandleDragMeasuresFromThePressNotFromTheLastPoint)
{
    const HandleDrag d = HandleDrag::begin(4, CGPointMake(310, 145), kCrop, kTarget);
    // The result is dropped because the drag must keep no memory of it. The next point is 20 right
    // of the press, so the width is 200 + 20 = 220; measured from x = 400 it would shrink.
    d.grownTo(CGPointMake(400, 145));
    expectRectNear(d.grownTo(CGPointMake(330, 145)), CGRectMake(110, 70, 220, 150), "second step");
}

TEST(CropGeometry, CropDragKeepsTheSizeInsideThePicture)
{
    // The crop moves by the distance from the press: (230, 90) is 30 right and 10 down, so the
    // origin goes from (110, 70) to (140, 60). Its furthest origin is (410 - 200, 320 - 150) =
    // (210, 170).
    const CropDrag d{CGPointMake(200, 100), kCrop, kTarget};
    struct Case {
        CGPoint to;
        CGRect expected;
        const char* what;
    };
    const Case cases[] = {
        {{230, 90}, CGRectMake(140, 60, 200, 150), "moved freely"},
        {{-500, -500}, CGRectMake(10, 20, 200, 150), "held at the left and bottom"},
        {{900, 900}, CGRectMake(210, 170, 200, 150), "held at the right and top"},
    };
    for (const Case& c : cases)
        expectRectNear(d.movedTo(c.to), c.expected, c.what);

    // A crop larger than the picture ends flush with the right and top edges.
    expectRectNear(pushInside(CGRectMake(0, 0, 500, 400), kTarget), CGRectMake(-90, -80, 500, 400), "oversized");
}

TEST(CropGeometry, PinchGrowsAboutTheCentreWithinLimits)
{
    struct Case {
        CGRect crop;
        // The share of each side added at both ends, so a side grows by twice m: at 0.1, 200
        // becomes 240 and x moves from 110 to 90. At 0.6 the width would be 440, over the
        // picture's 400; at -0.49 it would be 4, under the minimum of 10. Both are refused.
        double m;
        CGRect expected;
        const char* what;
    };
    const Case cases[] = {
        {kCrop, 0.1, CGRectMake(90, 55, 240, 180), "grown by a tenth on each side"},
        {kCrop, -0.1, CGRectMake(130, 85, 160, 120), "shrunk"},
        {kCrop, 0.6, kCrop, "wider than the picture: unchanged"},
        {kCrop, 0.5, CGRectMake(10, 20, 400, 300), "exactly the picture: pushed inside"},
        {CGRectMake(10, 20, 100, 100), 0.1, CGRectMake(10, 20, 120, 120), "hanging over an edge: pushed back"},
        {kCrop, -0.49, kCrop, "narrower than 10 points: unchanged"},
        {kCrop, -0.6, kCrop, "inverted: unchanged"},
        {CGRectMake(100, 100, 8, 8), 0.25, CGRectMake(98, 98, 12, 12), "a tiny crop may still grow"},
    };
    for (const Case& c : cases)
        expectRectNear(pinched(c.crop, kTarget, c.m), c.expected, c.what);
}

TEST(CropGeometry, NudgePastAnEdgeIsRefused)
{
    const CGRect atLeft = CGRectMake(10, 100, 50, 50);
    // A refused step gives an empty result instead of a clamped rectangle, so a caller has to test
    // it before reading the value.
    EXPECT_FALSE(nudged(atLeft, kTarget, -1, 0));
    ASSERT_TRUE(nudged(atLeft, kTarget, 1, 0));
    expectRectNear(*nudged(atLeft, kTarget, 1, 0), CGRectMake(11, 100, 50, 50), "right");
    // Its top is at 270 + 50 = 320, level with the picture's, so up is refused while down still
    // works.
    const CGRect atTop = CGRectMake(100, 270, 50, 50);
    EXPECT_FALSE(nudged(atTop, kTarget, 0, 1));
    EXPECT_TRUE(nudged(atTop, kTarget, 0, -1));
    EXPECT_FALSE(nudged(CGRectMake(360, 20, 50, 50), kTarget, 1, 0)) << "right edge";
    EXPECT_FALSE(nudged(CGRectMake(360, 20, 50, 50), kTarget, 0, -1)) << "bottom edge";
}

TEST(CropGeometry, FineRotationStaysWithinItsRange)
{
    float angle = 0;
    // A hundred steps of 1.5 would add up to 150; the angle has to stop at 22.5, which it reaches
    // after 15 steps.
    for (int i = 0; i < 100; ++i)
        angle = rotated(angle, 1.5);
    EXPECT_FLOAT_EQ(angle, 22.5f);
    // Starts from the upper limit, so it also shows that the angle leaves it at once; the 45
    // degrees down to the lower limit take 12 steps, the last one cut short.
    for (int i = 0; i < 100; ++i)
        angle = rotated(angle, -4);
    EXPECT_FLOAT_EQ(angle, -22.5f);
    EXPECT_FLOAT_EQ(rotated(10, 2.5), 12.5f);
}
