/*
 * Checks the conversions between fractional rectangles or points and their Quartz and integer
 * counterparts, along with clamping, range tests, quarter turns and keyed storage. The same four
 * fractions have two readings: in the Quartz one y grows upward and top is the larger value, in
 * the Rect one y grows downward and top is the smaller. The sample values of a test follow the
 * reading its function uses, so swapping top and bottom changes what is tested. Results are
 * compared exactly where truncation matters and within a float tolerance elsewhere.
 */
#include "document/model/COrelrects.h"
#include "support/MapKeyedCoder.h"

#include <gtest/gtest.h>

namespace {

void expectRel(const relRect& actual, const relRect& expected)
{
    EXPECT_FLOAT_EQ(actual.left, expected.left);
    EXPECT_FLOAT_EQ(actual.right, expected.right);
    EXPECT_FLOAT_EQ(actual.top, expected.top);
    EXPECT_FLOAT_EQ(actual.bottom, expected.bottom);
}

// Allows an absolute difference of 1e-4 because the coordinates pass through single-precision
// fractions: an error of 6e-8 scaled by a side of 733 grows to about 4e-5.
void expectCGRect(const CGRect& actual, const CGRect& expected)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-4);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-4);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-4);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-4);
}

// Takes left, right, top, bottom, whereas rect() below takes left, top, right, bottom. Mixing the
// two orders still compiles and silently swaps right with top.
relRect rel(float left, float right, float top, float bottom) { return {left, right, top, bottom}; }

Rect rect(int left, int top, int right, int bottom)
{
    Rect r;
    SetRect(r, left, top, right, bottom);
    return r;
}

} // namespace

TEST(RelRects, InitAndSetKeepTheirFieldOrder)
{
    relRect r{5, 5, 5, 5};
    CORELRECTS_INITRELRECT(r);
    EXPECT_EQ(r, rel(0, 1, 0, 1));
    // The setter's order is left, top, right, bottom, so its second argument 0.2 lands in top and
    // its third, 0.3, in right.
    EXPECT_EQ(CORELRECTS_SETRELRECT(0.1, 0.2, 0.3, 0.4), rel(0.1f, 0.3f, 0.2f, 0.4f));
}

TEST(RelRects, ConvertsToAndFromQuartzRectangles)
{
    struct Case {
        relRect r;
        CGRect frame;
        CGRect expected;
    };
    // In the second case the lower edge is 20 + 0.5 x 200 = 120 and the height (1 - 0.5) x 200 =
    // 100. In the third, top 0 and bottom 1 first give a negative height.
    const Case cases[] = {
        {rel(0.1f, 0.9f, 0.1f, 0.9f), CGRectMake(0, 0, 1000, 1000), CGRectMake(100, 100, 800, 800)},
        {rel(0, 0.5f, 1, 0.5f), CGRectMake(10, 20, 100, 200), CGRectMake(10, 120, 50, 100)},
        // The whole frame in the Rect reading is standardised to the frame.
        {rel(0, 1, 0, 1), CGRectMake(0, 0, 640, 480), CGRectMake(0, 0, 640, 480)},
    };
    for (const auto& c : cases)
        expectCGRect(CORELRECTS_REL2CGRECT(c.r, c.frame), c.expected);

    expectRel(CORELRECTS_CGRECT2REL(CGRectMake(100, 100, 800, 800), CGRectMake(0, 0, 1000, 1000)),
              rel(0.1f, 0.9f, 0.9f, 0.1f));
    // A rectangle with a negative height is read after standardisation.
    expectRel(CORELRECTS_CGRECT2REL(CGRectMake(10, 220, 50, -100), CGRectMake(10, 20, 100, 200)),
              rel(0, 0.5f, 1, 0.5f));
}

TEST(RelRects, QuartzRoundTripReturnsTheRectangle)
{
    // The frame's origin is negative and fractional, so a conversion that forgot to subtract or
    // add it back would miss.
    const CGRect frame = CGRectMake(-30, 12.5, 733, 411);
    for (const CGRect r :
         {CGRectMake(0, 13, 100, 200), CGRectMake(-30, 12.5, 733, 411), CGRectMake(400.25, 300, 1.5, 0.5)})
        expectCGRect(CORELRECTS_REL2CGRECT(CORELRECTS_CGRECT2REL(r, frame), frame), r);
}

TEST(RelRects, ConvertsToAndFromIntegerRectanglesTruncating)
{
    EXPECT_EQ(CORELRECTS_REL2RECT(rel(0.333f, 1, 0, 1), rect(0, 0, 100, 50)).left, 33);
    // Both axes have an origin and half pixels: left is 10 + 0.125 x 100 = 22.5, cut to 22, and
    // bottom is 20 + 0.75 x 50 = 57.5, cut to 57.
    EXPECT_EQ(CORELRECTS_REL2RECT(rel(0.125f, 0.875f, 0.25f, 0.75f), rect(10, 20, 110, 70)), rect(22, 32, 97, 57));
    // A float just below a decimal keeps the lower pixel: 0.9f x 100 is 89.99...
    EXPECT_EQ(CORELRECTS_REL2RECT(rel(0, 0.9f, 0, 1), rect(0, 0, 100, 100)).right, 89);
    // Truncation is toward zero for negative fractions too.
    EXPECT_EQ(CORELRECTS_REL2RECT(rel(-0.015f, 1, 0, 1), rect(0, 0, 100, 100)).left, -1);

    expectRel(CORELRECTS_RECT2REL(rect(35, 30, 85, 45), rect(10, 20, 110, 70)), rel(0.25f, 0.75f, 0.2f, 0.5f));
}

TEST(RelRects, ConvertsPoints)
{
    const Rect frame = rect(10, 20, 110, 220);
    // h is 10 + 25.5 = 35.5, cut to 35. The way back therefore yields 25 / 100 = 0.25 and not the
    // original 0.255: whole pixels lose the rest.
    const Point p = CORELRECTS_REL2POINT({0.255f, 0.5f}, frame);
    EXPECT_EQ(p.h, 35);
    EXPECT_EQ(p.v, 120);
    const relPoint back = CORELRECTS_POINT2REL(p, frame);
    EXPECT_FLOAT_EQ(back.h, 0.25f);
    EXPECT_FLOAT_EQ(back.v, 0.5f);
}

TEST(RelRects, ClampLimitsFieldsThenUncrosses)
{
    relRect r = rel(0.7f, 0.2f, -0.5f, 1.5f);
    CORELRECTS_CLAMPRELRECT(r);
    EXPECT_EQ(r, rel(0.7f, 0.7f, 0, 1));
    // Crossed edges collapse onto one of the two: above, right rises to left (0.7), while here top
    // falls to bottom (0.3).
    r = rel(0.2f, 0.4f, 0.9f, 0.3f);
    CORELRECTS_CLAMPRELRECT(r);
    EXPECT_EQ(r, rel(0.2f, 0.4f, 0.3f, 0.3f));
}

TEST(RelRects, EmptinessAndUnusualRangesUseTheRectReading)
{
    EXPECT_FALSE(CORELRECTS_ISRELRECTEMPTY(rel(0.1f, 0.9f, 0.1f, 0.9f)));
    EXPECT_TRUE(CORELRECTS_ISRELRECTEMPTY(rel(0.5f, 0.5f, 0.1f, 0.9f)));
    // Top above bottom is how a Quartz reading looks, and it counts as empty here.
    EXPECT_TRUE(CORELRECTS_ISRELRECTEMPTY(rel(0.1f, 0.9f, 0.9f, 0.1f)));

    EXPECT_FALSE(CORELRECTS_UNUSUALRANGEFORRELRECT(rel(0, 1, 0, 1)));
    for (const relRect r : {rel(-0.1f, 1, 0, 1), rel(0, 1.1f, 0, 1), rel(0, 1, -0.1f, 1), rel(0, 1, 0, 1.1f)})
        EXPECT_TRUE(CORELRECTS_UNUSUALRANGEFORRELRECT(r));

    const Rect frame = rect(0, 0, 100, 100);
    EXPECT_FALSE(CORELRECTS_UNUSUALRANGEFORRELRECTNEW(rel(0, 1.005f, 0, 1), frame)); // 100.5 truncates to 100
    EXPECT_TRUE(CORELRECTS_UNUSUALRANGEFORRELRECTNEW(rel(0, 1.02f, 0, 1), frame));
    // The frame starts at 10 and is 90 wide, so left becomes 10 - 45 = -35, outside the frame.
    EXPECT_TRUE(CORELRECTS_UNUSUALRANGEFORRELRECTNEW(rel(-0.5f, 1, 0, 1), rect(10, 0, 100, 100)));
}

TEST(RelRects, QuarterTurnsFollowTheFrame)
{
    const relRect r = rel(0.1f, 0.4f, 0.2f, 0.6f);
    const relRect cw = CORELRECTS_ROTATEREL(r, true);
    // Clockwise, the old bottom becomes the left edge as 1 - 0.6 = 0.4 and the old top the right
    // edge as 1 - 0.2 = 0.8. Left and right carry over to top and bottom unchanged.
    expectRel(cw, rel(0.4f, 0.8f, 0.1f, 0.4f));
    expectRel(CORELRECTS_ROTATEREL(cw, false), r);

    relRect four = r;
    relRect fourBack = r;
    for (int i = 0; i < 4; ++i) {
        four = CORELRECTS_ROTATEREL(four, true);
        fourBack = CORELRECTS_ROTATEREL(fourBack, false);
    }
    expectRel(four, r);
    expectRel(fourBack, r);
}

TEST(RelRects, KeyedCodingRoundTripsUnderFourKeys)
{
    testsupport::MapKeyedCoder coder;
    const relRect r = rel(0.1f, 0.9f, 0.25f, 0.75f);
    CORELRECTS_ENCODERELRECT(r, coder, "cropRect");
    EXPECT_EQ(coder.values.keys(), (QStringList{"cropRect.bottom", "cropRect.left", "cropRect.right", "cropRect.top"}));
    EXPECT_EQ(coder.values.value("cropRect.top").toFloat(), 0.25f);
    EXPECT_EQ(CORELRECTS_DECODERELRECT(coder, "cropRect"), r);

    // Keys that are absent decode as 0, giving an empty rectangle and not the full one that the
    // initialiser sets.
    EXPECT_EQ(CORELRECTS_DECODERELRECT(testsupport::MapKeyedCoder{}, "cropRect"), rel(0, 0, 0, 0));
}
