/*
 * Draws text into an offscreen port and judges the result by the bounding box of the ink left on
 * white. The fixture supplies a white port, a drawing procedure marks it, and ink() measures the
 * last port made. QuickDraw rects count rows down from the top while Core Graphics counts up from
 * the bottom, so the expected base lines also check that conversion. Tolerances of a pixel or more
 * leave room for font outlines and smoothing.
 */
#include "platform/carbon/QDOffscreen.h"
#include "toolkit/CGglue_text.h"
#include "toolkit/CTGlue.h"

#include "support/fakes.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

namespace {

constexpr RGBColor kBlack{0, 0, 0};

class TextInPort : public ::testing::Test {
protected:
    GWorldPtr world;

    void SetUp() override { testsupport::resetFakes(); }

    // Replaces world, so a port returned by an earlier call must not be used afterwards.
    CGrafPtr whitePort(SInt16 width, SInt16 height)
    {
        Rect bounds;
        SetRect(bounds, 0, 0, width, height);
        EXPECT_EQ(NewGWorld(world, 32, bounds, nullptr, nullptr, 0), noErr);
        world->pixels.fill(Qt::white);
        return world.get();
    }
    QRect ink() const { return testsupport::inkBounds(world->pixels.convertToFormat(QImage::Format_ARGB32)); }
};

Rect qdRect(int left, int top, int right, int bottom)
{
    Rect r;
    SetRect(r, left, top, right, bottom);
    return r;
}

} // namespace

TEST_F(TextInPort, FittedTextTurnsYOver)
{
    CGrafPtr port = whitePort(300, 60);
    const double size = CGGLUE_DRAWTEXTFITTINGWIDTHINGW(port, 280, 10, 40, "NO IMAGE", "Helvetica", kBlack, 1);
    CGContextRef c = testsupport::whiteContext(10, 10);
    // The port version must settle on the same size as the plain calculation for the same width,
    // text and font.
    EXPECT_EQ(size, CGGLUE_CALCFITTINGTEXTSIZEFORWIDINCONTEXT(c, 280, 0, 0, "NO IMAGE", "Helvetica"));
    // Capitals stand on the base line at row 40 of the port (round ones and the outline reach a little below).
    EXPECT_NEAR(ink().bottom(), 40, 1);
    EXPECT_NEAR(ink().left(), 10, 3);
    EXPECT_LE(ink().right(), 291);
}

TEST_F(TextInPort, CentredInARect)
{
    CGrafPtr port = whitePort(200, 100);
    CGGLUE_GWDRAWTEXTWITHSIZECENTEREDINRECT(port, 18, qdRect(20, 10, 120, 50), "HI", "Helvetica", kBlack, 1);
    // Centre (70, 30); the base line lies a third of the size below it.
    EXPECT_NEAR(ink().center().x(), 70, 2);
    // A third of 18 is 6, so the base line is at 36 and the last inked row, which QRect::bottom()
    // names, is 35.
    EXPECT_NEAR(ink().bottom(), 30 + 6 - 1, 1);
}

TEST_F(TextInPort, NilPortsAreFatalWhereAsserted)
{
    // The fatal path shows its alert and then throws here, so the test can go on to read the
    // message.
    EXPECT_THROW(CGGLUE_DRAWTEXTFITTINGWIDTHINGW(nullptr, 100, 0, 0, "x", "Helvetica", kBlack, 1),
                 testsupport::Terminated);
    EXPECT_THROW(CGGLUE_GWDRAWTEXTWITHSIZECENTEREDINRECT(nullptr, 12, Rect{}, "x", "Helvetica", kBlack, 1),
                 testsupport::Terminated);
    // Must stop the test on a mismatch, because the next lines index both entries.
    ASSERT_EQ(testsupport::alerts().shown.size(), 2);
    EXPECT_TRUE(testsupport::alerts().shown[0].message.contains("NIL theGW in DrawTextFittingWidthInGW"));
    EXPECT_TRUE(testsupport::alerts().shown[1].message.contains("NIL theGW in GWDrawTextWithSizeCenteredInRect"));

    // The justified box and the Core Text procedures ignore a nil port.
    CGGLUE_CGDRAWJUSTIFIEDTEXTINGWBOX(nullptr, qdRect(0, 0, 10, 10), 1, 12, "x", "Helvetica", kBlack, 1, 1);
    CTGLUE_CTDRAWTEXTINTOQDRECTANDGW("x", qdRect(0, 0, 10, 10), nullptr, "Helvetica", 12, 0, 0, 0, 1, 1, false);
    CTGLUE_CTDRAWTEXTFITTINGINGWBOX("x", "Helvetica", qdRect(0, 0, 10, 10), nullptr, 0, 0, 0, 1, 1);
}

TEST_F(TextInPort, JustifiedInABoxAndClippedToIt)
{
    const Rect box = qdRect(20, 10, 180, 40);
    struct Case {
        SInt16 justification;
        int expectedLeft, expectedRight; // -1: not checked
    };
    // Justification 1 sets the text at the left edge, 3 at the right, and 0 lands on the left like
    // 1.
    for (const Case c : {Case{1, 21, -1}, Case{3, -1, 178}, Case{0, 21, -1}}) {
        // A new white port per case keeps the ink of one from counting in the next.
        CGrafPtr port = whitePort(200, 60);
        CGGLUE_CGDRAWJUSTIFIEDTEXTINGWBOX(port, box, c.justification, 16, "TEXT", "Helvetica", kBlack, 1, 1);
        const QRect r = ink();
        if (c.expectedLeft >= 0) {
            EXPECT_NEAR(r.left(), c.expectedLeft, 2) << c.justification;
        }
        if (c.expectedRight >= 0) {
            EXPECT_NEAR(r.right(), c.expectedRight, 2) << c.justification;
        }
        EXPECT_TRUE(QRect(20, 10, 160, 30).contains(r)) << c.justification;
        // Base line: (port bottom - box bottom) + h div 2 - size div 2 from the bottom, row 60 - 27 = 33.
        EXPECT_NEAR(r.bottom(), 32, 1) << c.justification;
    }
    CGrafPtr port = whitePort(200, 60);
    CGGLUE_CGDRAWJUSTIFIEDTEXTINGWBOX(port, box, 2, 16, "TEXT", "Helvetica", kBlack, 1, 1);
    // Justification 2 centres: halfway between 20 and 180 is 100.
    EXPECT_NEAR(ink().center().x(), 100, 2);

    // A text larger than the box is cut at its edges.
    port = whitePort(200, 60);
    CGGLUE_CGDRAWJUSTIFIEDTEXTINGWBOX(port, qdRect(20, 20, 60, 30), 1, 40, "WIDE TEXT", "Helvetica", kBlack, 1, 3);
    EXPECT_TRUE(QRect(20, 20, 40, 10).contains(ink()));
    // Shows that the clip cut the text and did not remove it whole.
    EXPECT_FALSE(ink().isEmpty());
}

TEST_F(TextInPort, CoreTextInAQuickDrawRectAndItsClip)
{
    CGrafPtr port = whitePort(200, 80);
    CTGLUE_CTDRAWTEXTINTOQDRECTANDGW("Hello there", qdRect(10, 20, 190, 70), port, "Helvetica", 20, 0, 0, 0, 1, 1,
                                     false);
    const QRect all = ink();
    EXPECT_GE(all.top(), 20);
    EXPECT_LT(all.top(), 30); // the first line hangs from the rect's top
    EXPECT_GE(all.left(), 10);

    port = whitePort(200, 80);
    CTGLUE_CTDRAWTEXTINTOQDRECTANDGWWITHCLIP("Hello there", qdRect(10, 20, 190, 70), port, qdRect(0, 0, 50, 80),
                                             "Helvetica", 20, 0, 0, 0, 1, 1, false);
    // The clip hides part of the line but must not move it, so the top stays where the unclipped
    // text had it.
    EXPECT_EQ(ink().top(), all.top());
    EXPECT_LT(ink().right(), 50);

    port = whitePort(200, 80);
    CTGLUE_CTDRAWTEXTFITTINGINGWBOX("Fit me", "Helvetica", qdRect(10, 10, 190, 70), port, 0, 0, 0, 1, 2);
    EXPECT_TRUE(QRect(10, 10, 180, 60).contains(ink()));
    // Six characters more than 100 wide show that the text is scaled up to the box, not merely
    // kept inside it.
    EXPECT_GT(ink().width(), 100);
}
