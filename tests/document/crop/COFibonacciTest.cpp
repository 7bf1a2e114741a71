/*
 * Checks the golden-section splits of a rectangle and the spiral built from them. The splits are
 * compared as numbers, while the spiral is drawn on a small white canvas and judged by where ink
 * appears. Expected points are computed from each section and its quadrant, with y counted from
 * the bottom, and are turned into image rows only when a pixel is read. Ink stays on a canvas
 * between drawings, so a test that needs a blank one takes a new context or draws in a suitable
 * order.
 */
#include "document/crop/COFibonacci.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tolerance of 0.05 lets the tables use rounded figures: 61.8 stands for about 61.803.
void expectRect(CGRect r, double x, double y, double w, double h, const char* what)
{
    EXPECT_NEAR(r.origin.x, x, 0.05) << what;
    EXPECT_NEAR(r.origin.y, y, 0.05) << what;
    EXPECT_NEAR(r.size.width, w, 0.05) << what;
    EXPECT_NEAR(r.size.height, h, 0.05) << what;
}

} // namespace

TEST(GoldenDivision, SplitsBySixtyOnePointEightAndThirtyEightPointTwo)
{
    struct Case {
        const char* name;
        void (*divide)(CGRect, CGRect&, CGRect&);
        // In the rows below, a is the left or the upper part and b the other, with y pointing up.
        // For "down", the lower 38.2 begins at 20, so the upper 61.8 begins at 20 + 38.2 = 58.2.
        double a[4], b[4];
    };
    const Case cases[] = {
        {"right", COFIBONACCI_HORIZDIVRECTSBYPHIFORRIGHT, {10, 20, 61.8, 100}, {71.8, 20, 38.2, 100}},
        {"left", COFIBONACCI_HORIZDIVRECTSBYPHIFORLEFT, {10, 20, 38.2, 100}, {48.2, 20, 61.8, 100}},
        {"down", COFIBONACCI_VERTDIVRECTSBYPHIFORDOWN, {10, 58.2, 100, 61.8}, {10, 20, 100, 38.2}},
        {"up", COFIBONACCI_VERTDIVRECTSBYPHIFORUP, {10, 81.8, 100, 38.2}, {10, 20, 100, 61.8}},
    };
    for (const Case& c : cases) {
        CGRect a, b;
        c.divide(CGRectMake(10, 20, 100, 100), a, b);
        expectRect(a, c.a[0], c.a[1], c.a[2], c.a[3], c.name);
        expectRect(b, c.b[0], c.b[1], c.b[2], c.b[3], c.name);
    }
}

namespace {

// The spiral over (10, 10, 100, 100) on a white 120 x 120 canvas.
class SpiralDrawing : public ::testing::Test {
protected:
    static constexpr int kSize = 120;
    CGContextRef context = testsupport::whiteContext(kSize, kSize);

    // Fixes the rectangle and the drawing settings, leaving orientation, arcs, outlines and depth
    // to the test.
    void spiral(SInt16 orientation, bool arcs, bool rects, SInt16 depth)
    {
        COFIBONACCI_DOFIBONACCISPIRALINCONTEXT(context, CGRectMake(10, 10, 100, 100), orientation, 1, 0, 0, 1, 1, arcs,
                                               rects, depth);
    }
    // Ink within a pixel of (x, y), y counted up from the bottom.
    bool inkedNear(double x, double y) const
    {
        const QImage& image = *CGBitmapContextGetQImage(context);
        // Image rows run downwards, so y is flipped: on the 120-pixel canvas, y = 10 becomes row
        // 119 - 10 = 109.
        const int px = int(std::floor(x)), py = kSize - 1 - int(std::floor(y));
        // Looks at a 3 by 3 block to allow for rounding and soft edges; pixels outside the image
        // are skipped, and anything but opaque white counts as ink.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.valid(px + dx, py + dy) && image.pixel(px + dx, py + dy) != 0xFFFFFFFFu)
                    return true;
        return false;
    }
    QRect ink() const { return testsupport::inkBounds(*CGBitmapContextGetQImage(context)); }
};

// A section of the spiral and the corner its quarter ellipse is centred on.
struct Section {
    double x, y, w, h;
    SInt16 quadrant;
};

// The middle of the quarter arc, and the point mirrored through the section's
// centre, which the arc never passes.
CGPoint arcMiddle(const Section& s, bool mirrored)
{
    // The sine and cosine of 45 degrees, which give the middle of a quarter ellipse.
    constexpr double k = 0.70710678;
    // Quadrants 1 and 4 are centred on the right side, 3 and 4 on the top. For the section (10,
    // 10, 61.8, 100) in quadrant 1 the centre is (71.8, 10), the arc's middle about (28.1, 80.7)
    // and its mirror (53.7, 39.3).
    const double cx = s.quadrant == 1 || s.quadrant == 4 ? s.x + s.w : s.x;
    const double cy = s.quadrant == 3 || s.quadrant == 4 ? s.y + s.h : s.y;
    const double sx = cx == s.x ? 1 : -1, sy = cy == s.y ? 1 : -1;
    CGPoint p = CGPointMake(cx + sx * k * s.w, cy + sy * k * s.h);
    if (mirrored)
        p = CGPointMake(2 * s.x + s.w - p.x, 2 * s.y + s.h - p.y);
    return p;
}

} // namespace

TEST_F(SpiralDrawing, DepthZeroOrBelowDrawsNothing)
{
    for (SInt16 depth : {0, -3}) {
        spiral(1, true, true, depth);
        EXPECT_TRUE(ink().isEmpty()) << depth;
    }
}

TEST_F(SpiralDrawing, EachOrientationStartsWithItsSectionAndTurnsAQuarter)
{
    struct Case {
        SInt16 orientation;
        Section first, second;
    };
    // Sections in canvas coordinates (the spiral's rect starts at 10, 10).
    const Case cases[] = {
        {1, {10, 10, 61.8, 100, 1}, {71.8, 48.2, 38.2, 61.8, 2}},
        {2, {10, 48.2, 100, 61.8, 2}, {48.2, 10, 61.8, 38.2, 3}},
        {3, {48.2, 10, 61.8, 100, 3}, {10, 10, 38.2, 61.8, 4}},
        {4, {10, 10, 100, 61.8, 4}, {10, 71.8, 61.8, 38.2, 1}},
        {0, {10, 10, 61.8, 100, 1}, {71.8, 48.2, 38.2, 61.8, 2}}, // unknown: as 1
        {7, {10, 10, 61.8, 100, 1}, {71.8, 48.2, 38.2, 61.8, 2}},
    };
    for (const Case& c : cases) {
        // A new canvas for each orientation, or the arcs of earlier ones would be found as ink.
        context = testsupport::whiteContext(kSize, kSize);
        spiral(c.orientation, true, false, 1);
        EXPECT_TRUE(inkedNear(arcMiddle(c.first, false).x, arcMiddle(c.first, false).y)) << c.orientation;
        EXPECT_FALSE(inkedNear(arcMiddle(c.first, true).x, arcMiddle(c.first, true).y)) << c.orientation;
        EXPECT_FALSE(inkedNear(arcMiddle(c.second, false).x, arcMiddle(c.second, false).y)) << c.orientation;

        // Drawn over the depth 1 result. The second arc was just shown to be absent, so ink at its
        // middle now comes from the added level.
        spiral(c.orientation, true, false, 2);
        EXPECT_TRUE(inkedNear(arcMiddle(c.second, false).x, arcMiddle(c.second, false).y)) << c.orientation;
        EXPECT_FALSE(inkedNear(arcMiddle(c.second, true).x, arcMiddle(c.second, true).y)) << c.orientation;
    }
}

TEST_F(SpiralDrawing, FirstSectionOfASquareIsOutlined)
{
    // An outline from 10 to 71.8, stroked half a point outwards, touches columns 9 to 72, which
    // makes 64. From 10 to 110 it touches 102 rows.
    spiral(1, false, true, 1);
    EXPECT_EQ(ink(), QRect(9, 9, 64, 102)); // (10, 10, 61.8, 100) with its stroke
    EXPECT_TRUE(inkedNear(71.8, 60));
    EXPECT_FALSE(inkedNear(40, 60));
}

TEST_F(SpiralDrawing, SectionsBelowOnePointGetOutlinesButNoArcs)
{
    // 1.5 wide: every section is narrower than 1 point from the first on.
    COFIBONACCI_DOFIBONACCISPIRALINCONTEXT(context, CGRectMake(10, 10, 1.5, 100), 1, 1, 0, 0, 1, 1, true, false, 8);
    // The arcs must be tried first: the canvas is shared, and this blank result is what ties the
    // ink found next to the outlines.
    EXPECT_TRUE(ink().isEmpty());
    COFIBONACCI_DOFIBONACCISPIRALINCONTEXT(context, CGRectMake(10, 10, 1.5, 100), 1, 1, 0, 0, 1, 1, false, true, 8);
    EXPECT_FALSE(ink().isEmpty());
}

TEST_F(SpiralDrawing, UnknownQuadrantOrNilContextDrawsNothing)
{
    // Quadrants run from 1 to 4. Both calls must return without drawing, and the one with a null
    // context without failing.
    COFIBONACCI_DRAWELLIPSISINQUADRANT(context, CGRectMake(10, 10, 50, 50), 5);
    COFIBONACCI_DRAWELLIPSISINQUADRANT(nullptr, CGRectMake(10, 10, 50, 50), 1);
    EXPECT_TRUE(ink().isEmpty());
}
