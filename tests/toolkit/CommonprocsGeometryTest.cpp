/*
 * Pins down the rectangle arithmetic with worked numbers: size limits, validity, centring,
 * proportional fitting, mirroring, quarter turns and growth under rotation. Much of it is about
 * integer rounding, zero sides and values too large for 16 or 32 bits, because these are the
 * places where a rewritten formula would silently differ. Mirroring and turning are also checked
 * as laws, by undoing them and comparing with the start. Size check alerts go to a fake that is
 * reset before each test.
 */
#include "toolkit/commonprocs.h"

#include "support/fakes.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using testsupport::qdRect;

class CommonprocsGeometry : public ::testing::Test {
protected:
    void SetUp() override { testsupport::resetFakes(); }
};

} // namespace

TEST_F(CommonprocsGeometry, SizeCheck)
{
    // The longer side is cut to max and the other follows, rounded down but never below 1: 5 *
    // 12000 / 12001 gives 4, and 5 * 12000 / 40000 = 1.5 gives 1. A size that equals max is left
    // alone and reports no change.
    struct Case {
        SInt32 w, h, max;
        bool changed;
        SInt32 newW, newH;
    } const cases[] = {
        {12000, 9000, 12000, false, 12000, 9000},
        {12001, 5, 12000, true, 12000, 4},
        {0, 20000, 12000, true, 1, 12000},
        {30000, 20000, 12000, true, 12000, 8000},
        {3000000, 2000000, 12000, true, 12000, 8000}, // products beyond 32 bits
        {5, 40000, 12000, true, 1, 12000},
    };
    for (const auto& c : cases) {
        // The function changes its arguments in place, so it works on copies and the case keeps
        // the input for the messages.
        SInt32 w = c.w, h = c.h;
        EXPECT_EQ(COMMONPROCS_VERIFYDIMSPROPORTIONALLY(w, h, c.max, false), c.changed) << c.w << "x" << c.h;
        EXPECT_EQ(w, c.newW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.newH) << c.w << "x" << c.h;
    }
    // The last argument was false throughout, so even the reduced sizes must not have raised an
    // alert.
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());
}

TEST_F(CommonprocsGeometry, SizeCheckAlertNamesBothSizes)
{
    // Asking for the alert is not enough: a size within the limit is not changed and shows
    // nothing.
    SInt32 w = 12000, h = 9000;
    EXPECT_FALSE(COMMONPROCS_VERIFYDIMSPROPORTIONALLY(w, h, 12000, true));
    EXPECT_TRUE(testsupport::alerts().shown.isEmpty());

    w = 30000;
    h = 20000;
    EXPECT_TRUE(COMMONPROCS_VERIFYDIMSPROPORTIONALLY(w, h, 12000, true));
    ASSERT_EQ(testsupport::alerts().shown.size(), 1);
    EXPECT_EQ(testsupport::alerts().shown[0].headline, "Dangerous Image Size");
    EXPECT_EQ(testsupport::alerts().shown[0].message,
              "The image attached to this object has dimensions that are dangerously big (30000x20000). "
              "Size reduced to 12000x8000.");
}

TEST_F(CommonprocsGeometry, BasicsAndTests)
{
    SInt32 x, y, w, h;
    // The "origin" is the centre, rounded down: 5 / 2 = 2 and 7 / 2 = 3.
    COMMONPROCS_GETORIGIN(qdRect(0, 0, 5, 7), x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    COMMONPROCS_GETDIMS(qdRect(-10, 5, 20, 45), w, h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 40);
    // A rect is invalid if it has a negative edge or if left lies beyond right.
    EXPECT_FALSE(COMMONPROCS_ISVALIDRECT(qdRect(-1, 0, 5, 5)));
    EXPECT_TRUE(COMMONPROCS_ISVALIDRECT(qdRect(0, 0, 5, 5)));
    EXPECT_FALSE(COMMONPROCS_ISVALIDRECT(qdRect(6, 0, 5, 5)));
    EXPECT_TRUE(COMMONPROCS_ISEMPTYRECT(qdRect(5, 0, 5, 5)));
    // Both pairs of edges are the wrong way round here; the call swaps each pair, so left 10 and
    // right 0 become 0 and 10.
    Rect r = qdRect(10, 20, 0, 5);
    COMMONPROCS_VERIFYRECT(r);
    EXPECT_EQ(r, qdRect(0, 5, 10, 20));
    // Point lists the vertical value first: 30 moves the bottom edge down and -4 moves the left
    // edge out.
    COMMONPROCS_ADDPOINTTORECT(r, Point{30, -4});
    EXPECT_EQ(r, qdRect(-4, 5, 10, 30));
    COMMONPROCS_CROPRECTTORECT(r, qdRect(0, 0, 8, 25));
    EXPECT_EQ(r, qdRect(0, 5, 8, 25));
    Rect moved = qdRect(0, 0, 10, 4);
    // The target's centre is (150, 125), so the 10 x 4 rect goes from 150 - 5 = 145 and 125 - 2 =
    // 123; its size stays.
    COMMONPROCS_CENTERRECTINRECT(moved, qdRect(100, 100, 200, 150));
    EXPECT_EQ(moved, qdRect(145, 123, 155, 127));
}

TEST_F(CommonprocsGeometry, KeepingProportions)
{
    const Rect fourByThree = qdRect(0, 0, 4, 3);
    // The exact height is 10 * 3 / 4 = 7.5 and is rounded to 8, not cut off. In the next line the
    // height of 6 gives a width of 8, measured from the left edge at 5.
    EXPECT_EQ(COMMONPROCS_KEEPPROPSWITHFIXEDHORIZONTAL(fourByThree, qdRect(0, 0, 10, 99)), qdRect(0, 0, 10, 8));
    EXPECT_EQ(COMMONPROCS_KEEPPROPSWITHFIXEDVERTICAL(fourByThree, qdRect(5, 5, 99, 11)), qdRect(5, 5, 13, 11));
    // A source without width or height has no proportion to keep, so the target comes back
    // unchanged.
    EXPECT_EQ(COMMONPROCS_KEEPPROPSWITHFIXEDHORIZONTAL(qdRect(0, 0, 0, 3), qdRect(1, 2, 3, 4)), qdRect(1, 2, 3, 4));
    EXPECT_EQ(COMMONPROCS_KEEPPROPSWITHFIXEDVERTICAL(qdRect(0, 0, 4, 0), qdRect(1, 2, 3, 4)), qdRect(1, 2, 3, 4));
    // Centre kept: (0, 0, 40, 10) → 40 × 30 about the centre (20, 5).
    EXPECT_EQ(COMMONPROCS_KEEPPROPSWITHFIXEDHORIZONTALKEEPCENTER(fourByThree, qdRect(0, 0, 40, 10)),
              qdRect(0, -10, 40, 20));
    // The height of 30 asks for a width of 40, placed about the centre x of 5: from -15 to 25.
    EXPECT_EQ(COMMONPROCS_KEEPPROPSWITHFIXEDVERTICALKEEPCENTER(fourByThree, qdRect(0, 0, 10, 30)),
              qdRect(-15, 0, 25, 30));

    // The result takes the frame's place, not that of r: the last case, 100 x 50 starting at (5,
    // 5), becomes 300 x 150 starting at (0, 0). It also shows that small rects are enlarged.
    struct Case {
        Rect r, frame, expected;
    } const fits[] = {
        {qdRect(0, 0, 400, 350), qdRect(0, 0, 400, 300), qdRect(0, 0, 400, 350)}, // only one side matched
        {qdRect(0, 0, 800, 400), qdRect(0, 0, 400, 300), qdRect(0, 0, 400, 200)},
        {qdRect(0, 0, 300, 600), qdRect(0, 0, 400, 300), qdRect(0, 0, 150, 300)},
        {qdRect(0, 0, 300, 600), qdRect(0, 0, 300, 400), qdRect(0, 0, 200, 400)},
        {qdRect(5, 5, 105, 55), qdRect(0, 0, 300, 400), qdRect(0, 0, 300, 150)},
    };
    // Both functions must give the same result for each case, so a change to one needs the same
    // change in the other.
    for (const auto& c : fits) {
        EXPECT_EQ(COMMONPROCS_FITRECTINTOFRAMEPRESERVINGPROPORTIONS(c.r, c.frame), c.expected);
        EXPECT_EQ(COMMONPROCS_CALCPROPORTIONALRECTFORFRAME(c.r, c.frame), c.expected);
    }

    // The last argument permits enlarging. 100 x 50 stays as it is without it and grows to 400 x
    // 200 with it, whereas shrinking happens either way: 300 * 400 / 700 = 171.4 gives 171.
    const Rect square = qdRect(0, 0, 400, 400);
    EXPECT_EQ(COMMONPROCS_FITRECTINTOFRAMEPRESERVINGPROPORTIONSNEW(qdRect(0, 0, 100, 50), square, false),
              qdRect(0, 0, 100, 50));
    EXPECT_EQ(COMMONPROCS_FITRECTINTOFRAMEPRESERVINGPROPORTIONSNEW(qdRect(0, 0, 100, 50), square, true),
              qdRect(0, 0, 400, 200));
    EXPECT_EQ(COMMONPROCS_FITRECTINTOFRAMEPRESERVINGPROPORTIONSNEW(qdRect(0, 0, 300, 700), square, false),
              qdRect(0, 0, 171, 400));
    // An empty source is returned where it stands; an empty frame, in the next check, is returned
    // in place of the source.
    EXPECT_EQ(COMMONPROCS_FITRECTINTOFRAMEPRESERVINGPROPORTIONSNEW(qdRect(3, 3, 3, 9), square, true),
              qdRect(3, 3, 3, 9));
    EXPECT_EQ(COMMONPROCS_FITRECTINTOFRAMEPRESERVINGPROPORTIONSNEW(qdRect(0, 0, 10, 9), qdRect(1, 1, 1, 9), true),
              qdRect(1, 1, 1, 9));

    // 400 x 100 shrinks to 100 x 25 from a fixed top-left corner, so the bottom is 20 + 25 = 45.
    // The second call finds nothing left to shrink and returns false.
    Rect big = qdRect(10, 20, 410, 120);
    EXPECT_TRUE(COMMONPROCS_SCALERECTTOMAXDIMENSION(big, 100));
    EXPECT_EQ(big, qdRect(10, 20, 110, 45));
    EXPECT_FALSE(COMMONPROCS_SCALERECTTOMAXDIMENSION(big, 100));
}

TEST_F(CommonprocsGeometry, WideSourcesFitWithoutWrapping)
{
    // 40000 does not fit into 16 bits, so the size travels in 32-bit values. The short side
    // becomes 4 * 400 / 40000 = 0.04, cut to 0; this function has no minimum of 1.
    SInt32 w = 40000, h = 4;
    fitSizeIntoFrame(w, h, qdRect(0, 0, 400, 300));
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 0);
    w = 4;
    h = 40000;
    fitSizeIntoFrame(w, h, qdRect(0, 0, 300, 400));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 400);
    // Values outside the 16-bit range stop at its ends instead of wrapping to the other sign.
    EXPECT_EQ(clampToSInt16(40000), 32767);
    EXPECT_EQ(clampToSInt16(-40000), -32768);
}

TEST_F(CommonprocsGeometry, MirrorAndTurnLaws)
{
    const Rect frame = qdRect(10, 20, 110, 70);
    const Rect r = qdRect(15, 25, 45, 35);
    // Mirroring swaps the distances to the frame's edges: the new left is 10 + 110 - 45 = 75 and
    // the new right 10 + 110 - 15 = 105. Vertically the same is done with 20 + 70.
    EXPECT_EQ(COMMONPROCS_MIRRORRECTINFRAME(r, frame, true, false), qdRect(75, 25, 105, 35));
    EXPECT_EQ(COMMONPROCS_MIRRORRECTINFRAME(r, frame, false, true), qdRect(15, 55, 45, 65));
    // Mirroring twice with the same flags must give the start, and so must the case where neither
    // flag is set.
    for (bool h : {false, true})
        for (bool v : {false, true})
            EXPECT_EQ(COMMONPROCS_MIRRORRECTINFRAME(COMMONPROCS_MIRRORRECTINFRAME(r, frame, h, v), frame, h, v), r);

    // The frame turns with the rect: turning back, and four turns, give the start.
    auto turnFrame = [](const Rect& f) {
        SInt32 cx, cy, w, h;
        COMMONPROCS_GETORIGIN(f, cx, cy);
        COMMONPROCS_GETDIMS(f, w, h);
        // The sides change places about the centre. The far edges add the full side to the near
        // edge, not another half, so an odd side keeps its length: 5 x 3 about (2, 1) becomes 1,
        // -1, 4, 4.
        return qdRect(cx - h / 2, cy - w / 2, cx - h / 2 + h, cy - w / 2 + w);
    };
    // The frames with odd sides and a negative edge bring out rounding errors that the even first
    // frame would hide.
    for (const Rect& f : {frame, qdRect(0, 0, 5, 3), qdRect(-7, 3, 30, 14)}) {
        // A rect of 2 x 1 near one corner: unequal sides and an off-centre place make a wrong turn
        // visible.
        const Rect inside = qdRect(f.left + 1, f.top + 1, f.left + 3, f.top + 2);
        for (bool clockwise : {true, false}) {
            const Rect turned = COMMONPROCS_ROTATERECTINFRAME(inside, f, clockwise);
            // The way back has to use the turned frame, because that is the one the turned rect
            // now lies in.
            EXPECT_EQ(COMMONPROCS_ROTATERECTINFRAME(turned, turnFrame(f), !clockwise), inside);
            Rect four = inside, frameNow = f;
            for (int i = 0; i < 4; ++i) {
                // The rect is turned inside the current frame first and the frame after it; in the
                // other order the rect would be turned in a frame it does not belong to.
                four = COMMONPROCS_ROTATERECTINFRAME(four, frameNow, clockwise);
                frameNow = turnFrame(frameNow);
            }
            EXPECT_EQ(four, inside);
        }
    }
    // The top-left corner of a frame goes to its top-right when turned clockwise.
    EXPECT_EQ(COMMONPROCS_ROTATERECTINFRAME(qdRect(0, 0, 2, 1), qdRect(0, 0, 6, 4), true), qdRect(4, -1, 5, 1));
}

TEST_F(CommonprocsGeometry, GrowAgainstEmptyCorners)
{
    const Rect r = qdRect(0, 0, 400, 300);
    // Without a turn no corner is uncovered, so nothing grows.
    EXPECT_EQ(COMMONPROCS_GROWRECTWHILETURNINGTOAVOIDWHITESPACE(r, 0), r);
    // A rect without width has no side ratio to work with and is returned as it is, whatever the
    // angle.
    EXPECT_EQ(COMMONPROCS_GROWRECTWHILETURNINGTOAVOIDWHITESPACE(qdRect(0, 0, 0, 10), 1), qdRect(0, 0, 0, 10));
    // Diagonal 500: at a quarter turn dy = 200, dx = 200 / 0.75 = 266.67.
    EXPECT_EQ(COMMONPROCS_GROWRECTWHILETURNINGTOAVOIDWHITESPACE(r, std::numbers::pi / 2), qdRect(-267, -200, 667, 500));
    // The upright rect turned the other way grows by the same amounts with the axes exchanged: 200
    // to the left and right, 266.67 rounded to 267 at the top and bottom.
    EXPECT_EQ(COMMONPROCS_GROWRECTWHILETURNINGTOAVOIDWHITESPACE(qdRect(0, 0, 300, 400), -std::numbers::pi / 2),
              qdRect(-200, -267, 500, 667));
}
