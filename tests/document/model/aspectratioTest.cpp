/*
 * Checks the aspect-ratio helpers by feeding them sides, codes or rectangles and comparing what
 * comes back with figures worked out by hand. The naming, closeness and preset checks deal in bare
 * numbers, while the remaining ones reshape a rectangle and show which corner or edge stays put.
 * Bad ratios and anchors are expected to hand the rectangle back unchanged. The fixture clears the
 * recorded alerts before a test, because two of the tests count them.
 */
#include "document/model/aspectratio.h"

#include "support/fakes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AspectRatio : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

// The four checks are non-fatal, so one failure still reports the other fields. A failure carries
// this helper's line rather than the caller's.
void expectRect(const CGRect& r, double x, double y, double w, double h)
{
    EXPECT_DOUBLE_EQ(r.origin.x, x);
    EXPECT_DOUBLE_EQ(r.origin.y, y);
    EXPECT_DOUBLE_EQ(r.size.width, w);
    EXPECT_DOUBLE_EQ(r.size.height, h);
}

} // namespace

TEST_F(AspectRatio, NamesRatios)
{
    struct Case {
        float a, b;
        const char* text;
    };
    // The larger side is divided by the smaller, so 9 x 16 reads like 16 x 9, and the quotient is
    // cut off rather than rounded: 16 / 9 = 1.777 gives 1.77.
    const Case cases[] = {
        {16, 9, "1.77 16:9 - HDTV"},
        {9, 16, "1.77 16:9 - HDTV"},
        {1, 1, "1.0 Square"},
        {21, 29.7f, "1.41 ISO 216, DIN Ax"},
        {5, 1, "5.0 (non-standard)"},
        {0, 5, "5.0 (non-standard)"}, // a side of 0 counts as 1
        {800, 600, "1.33 iPad"},      // every exact 4:3
        {4, 3, "1.33 iPad"},
        {3000, 2000, "1.50 iPhone"}, // every exact 3:2
        {135, 100, "1.35 4:3 - TV, XGA"},
        {160, 100, "1.60 16:10 - Golden Ratio"},
        {200, 100, "2.0 SuperScope"},
        {220, 100, "2.20 70mm"},
        {21, 9, "2.33 21:9"},
        {250, 100, "2.50 (non-standard)"},
        {7, 2, "3.50 (non-standard)"},
        {1e9f, 1, "1000000000.0 (non-standard)"}, // ten times the ratio is beyond 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(ASPECTRATIO_ASPECT2TEXT(c.a, c.b).str(), c.text) << c.a << " x " << c.b;
}

TEST_F(AspectRatio, ClosenessOrdersTheSidesAndRaisesThemToOne)
{
    EXPECT_TRUE(ASPECTRATIO_ASPECTISCLOSEENOUGHTO(1.5f, 320, 480));
    EXPECT_TRUE(ASPECTRATIO_ASPECTISCLOSEENOUGHTO(1.5f, 480, 320));
    // The side of 0.5 counts as 1, so the ratio is 4 / 1 = 4; unraised it would be 8.
    EXPECT_TRUE(ASPECTRATIO_ASPECTISCLOSEENOUGHTO(4.0f, 0.5f, 4));
    EXPECT_FALSE(ASPECTRATIO_ASPECTISCLOSEENOUGHTO(1.5001f, 480, 320));
}

TEST_F(AspectRatio, PresetTable)
{
    struct Case {
        SInt16 type;
        float h, v;
    };
    const Case cases[] = {
        {1, 0, 0},   {2, 100, 100}, {3, 7, 10.2f}, {13, 8.5f, 5.5f}, {16, 12.75f, 17.8f}, {21, 768, 1024},
        {24, 16, 9}, {25, 4, 3},    {0, 0, 0},     {26, 0, 0},       {-1, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that the zeros in the table are written by the call and not left
        // over.
        float h = -1, v = -1;
        ASPECTRATIO_CROPTYPE2ASPECT(c.type, h, v);
        EXPECT_EQ(h, c.h) << c.type;
        EXPECT_EQ(v, c.v) << c.type;
    }
}

TEST_F(AspectRatio, KeepsTheAnchorPointInPlace)
{
    // Ratio 2 on a square in automatic mode keeps the height; the top-left stays.
    expectRect(ASPECTRATIO_KEEPASPECTFORCGRECT(2, CGRectMake(10, 10, 100, 100), kKeepTopLeft, kKeepAuto), 10, 10, 200,
               100);
    // Ratio 0.5 on a wide rect keeps the width, centred on (50, 25).
    expectRect(ASPECTRATIO_KEEPASPECTFORCGRECT(0.5f, CGRectMake(0, 0, 100, 50), kKeepCenter, kKeepAuto), 0, -75, 100,
               200);

    const CGRect r = CGRectMake(10, 20, 100, 50); // right edge 110, top edge 70
    // y grows upwards here: keeping the top edge at 70 with a new height of 100 puts the origin at
    // 70 - 100 = -30.
    expectRect(ASPECTRATIO_KEEPASPECTFORCGRECT(1, r, kKeepTopLeft, kKeepWidth), 10, -30, 100, 100);
    expectRect(ASPECTRATIO_KEEPASPECTFORCGRECT(1, r, kKeepTopRight, kKeepHeight), 60, 20, 50, 50);
    expectRect(ASPECTRATIO_KEEPASPECTFORCGRECT(1, r, kKeepBottomRight, kKeepHeight), 60, 20, 50, 50);
    expectRect(ASPECTRATIO_KEEPASPECTFORCGRECT(1, r, kKeepBottomLeft, kKeepWidth), 10, 20, 100, 100);
    expectRect(ASPECTRATIO_KEEPASPECTFORCGRECT(1, r, kKeepBottomLeft, 9), 10, 20, 100,
               100); // other modes keep the width
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(AspectRatio, KeepingLeavesTheRectForBadRatiosAndAnchors)
{
    const CGRect r = CGRectMake(1, 2, 30, 40);
    // A ratio of 0 returns before the anchor is judged, so the bad anchor 4 raises no alert here,
    // though it does below with 1.5.
    EXPECT_EQ(ASPECTRATIO_KEEPASPECTFORCGRECT(0, r, 4, kKeepAuto), r);
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());

    EXPECT_EQ(ASPECTRATIO_KEEPASPECTFORCGRECT(1.5f, r, 4, kKeepAuto), r);
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown[0].style, AlertStyle::Caution);
    EXPECT_TRUE(testsupport::alerts().shown[0].message.contains(
        QStringLiteral("Unsusual keeping val (4 in KeepAspectForCGRect")));
}

TEST_F(AspectRatio, LargestRectOfARatioIsCentred)
{
    expectRect(ASPECTRATIO_CALCLARGESTCGRECTWITHASPECTTHATFITSINTOCGRECT(CGRectMake(0, 0, 300, 100), 1, 1), 100, 0, 100,
               100);
    // 2 : 1 across the width of 100 gives a height of 50, centred at y = 10 + (300 - 50) / 2 =
    // 135.
    expectRect(ASPECTRATIO_CALCLARGESTCGRECTWITHASPECTTHATFITSINTOCGRECT(CGRectMake(10, 10, 100, 300), 2, 1), 10, 135,
               100, 50);
    const CGRect r = CGRectMake(5, 5, 10, 10);
    EXPECT_EQ(ASPECTRATIO_CALCLARGESTCGRECTWITHASPECTTHATFITSINTOCGRECT(r, 0, 1), r);
    EXPECT_EQ(ASPECTRATIO_CALCLARGESTCGRECTWITHASPECTTHATFITSINTOCGRECT(r, 1, -1), r);
}

TEST_F(AspectRatio, EnforcesARatioOnAQuickDrawRect)
{
    // y grows downwards in this rect. Anchors 1 and 2 hold the top, so the bottom becomes 10 + 150
    // = 160; 3 and 4 hold the bottom, so the top becomes 110 - 150 = -40.
    const Rect r{10, 20, 110, 220}; // top, left, bottom, right: 200 wide, 100 high
    struct Case {
        SInt16 anchor;
        Rect expected;
    };
    // 4 : 3 on a width of 200 gives a height of 150 (truncated from 150.0).
    const Case cases[] = {
        {1, {10, 20, 160, 220}},
        {2, {10, 20, 160, 220}},
        {3, {-40, 20, 110, 220}},
        {4, {-40, 20, 110, 220}},
        {0, r},
        {5, r},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ASPECTRATIO_ENFORCEASPECTFORRECT(r, 4, 3, c.anchor), c.expected) << c.anchor;
    // A side below 1 is refused, whichever of the two it is, and the rect comes back as it was.
    EXPECT_EQ(ASPECTRATIO_ENFORCEASPECTFORRECT(r, 0.5, 3, 1), r);
    EXPECT_EQ(ASPECTRATIO_ENFORCEASPECTFORRECT(r, 3, 0, 1), r);
    // 16 : 9 on 200: 112.5 truncates to 112.
    EXPECT_EQ(ASPECTRATIO_ENFORCEASPECTFORRECT(r, 16, 9, 1).bottom, 10 + 112);
}
