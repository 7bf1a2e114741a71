#include "toolkit/CODrawHUD.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

namespace {

// Frames start at (0.5, 0.5) so that every guide of a whole-number frame runs
// along pixel centres; with antialiasing off a line of width 1 then covers
// exactly one row or column.
class GuideDrawing : public ::testing::Test {
protected:
    CGContextRef context;
    int height = 0;

    CGContext* canvas(int w, int h)
    {
        context = testsupport::whiteContext(w, h);
        height = h;
        CGContextSetShouldAntialias(context, false);
        CGContextSetLineWidth(context, 1);
        CGContextSetRGBStrokeColor(context, 0, 0, 1, 1);
        return context;
    }
    // The pixel at (x, y), y counted up from the bottom as in the drawing.
    QRgb at(int x, int y) const { return CGBitmapContextGetQImage(context)->pixel(x, height - 1 - y); }
    bool inked(int x, int y) const
    {
        const QImage& image = *CGBitmapContextGetQImage(context);
        return image.valid(x, height - 1 - y) && at(x, y) != 0xFFFFFFFFu;
    }
    QRect ink() const { return testsupport::inkBounds(*CGBitmapContextGetQImage(context)); }
};

} // namespace

TEST_F(GuideDrawing, ThirdsInTheCallersColour)
{
    CODRAWHUD_CODRAWRULEOFTHIRDSINFRAME(canvas(92, 62), CGRectMake(0.5, 0.5, 90, 60));
    for (int x : {30, 60}) {
        EXPECT_EQ(at(x, 10), qRgb(0, 0, 255)) << x;
        EXPECT_TRUE(inked(x, 55)) << x;
        EXPECT_FALSE(inked(x - 1, 10)) << x;
        EXPECT_FALSE(inked(x + 1, 10)) << x;
    }
    for (int y : {20, 40}) {
        EXPECT_TRUE(inked(5, y)) << y;
        EXPECT_TRUE(inked(85, y)) << y;
        EXPECT_FALSE(inked(5, y + 1)) << y;
    }
    EXPECT_FALSE(inked(0, 10)); // the frame's own edges get no line
    EXPECT_FALSE(inked(45, 10));
}

TEST_F(GuideDrawing, GridStartsAtTheLeftAndBottomEdgesInItsOwnColour)
{
    CODRAWHUD_CODRAWGRIDINFRAME(canvas(102, 52), CGRectMake(0.5, 0.5, 100, 50), 25, 1, 0, 0, 1);
    for (int x : {0, 25, 50, 75})
        EXPECT_EQ(at(x, 10), qRgb(255, 0, 0)) << x;
    EXPECT_FALSE(inked(100, 10)); // a whole multiple of the spacing away: no line
    for (int y : {0, 25})
        EXPECT_EQ(at(10, y), qRgb(255, 0, 0)) << y;
    EXPECT_FALSE(inked(10, 50));
    EXPECT_FALSE(inked(10, 12));
}

TEST_F(GuideDrawing, GridOverAFrameOfZeroHeightShowsNothing)
{
    CODRAWHUD_CODRAWGRIDINFRAME(canvas(102, 52), CGRectMake(0.5, 10.5, 100, 0), 25, 1, 0, 0, 1);
    EXPECT_TRUE(ink().isEmpty());
}

TEST_F(GuideDrawing, CrossHairsAreTwentyLongWhateverTheFrame)
{
    for (const CGRect frame : {CGRectMake(0.5, 0.5, 100, 60), CGRectMake(30.5, 10.5, 30, 30)}) {
        canvas(102, 62);
        CODRAWHUD_CODRAWCROSSHAIRSINFRAME(context, frame);
        const QRect r = ink();
        EXPECT_NEAR(r.width(), 20, 1);
        EXPECT_NEAR(r.height(), 20, 1);
        const int cx = int(frame.origin.x + frame.size.width / 2);
        const int cy = int(frame.origin.y + frame.size.height / 2);
        EXPECT_TRUE(inked(cx - 9, cy));
        EXPECT_TRUE(inked(cx, cy + 9));
        EXPECT_FALSE(inked(cx - 12, cy));
        EXPECT_FALSE(inked(cx, cy - 12));
    }
}

TEST_F(GuideDrawing, DiagonalsJoinTheCornersToTheNearestThirds)
{
    CODRAWHUD_CODRAWDIAGONALGUIDESINFRAME(canvas(92, 62), CGRectMake(0.5, 0.5, 90, 60));
    // The four corners and the halfway points towards (30, 40), (60, 40), (30, 20), (60, 20).
    const QPoint onLines[] = {{0, 60}, {90, 60}, {0, 0}, {90, 0}, {15, 50}, {75, 50}, {15, 10}, {75, 10}};
    for (const QPoint p : onLines) {
        bool near = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                near = near || inked(p.x() + dx, p.y() + dy);
        EXPECT_TRUE(near) << p.x() << "," << p.y();
    }
    EXPECT_FALSE(inked(45, 30)); // they stop at the thirds, short of the centre
    EXPECT_FALSE(inked(38, 35));
}

TEST_F(GuideDrawing, PassePartoutLinesCrossTheWholeFrame)
{
    CODRAWHUD_CODRAWPASSEPARTOUTINFRAME(canvas(102, 62), CGRectMake(20.5, 10.5, 40, 30), CGRectMake(0.5, 0.5, 100, 60));
    for (int x : {20, 60}) {
        EXPECT_TRUE(inked(x, 2)) << x;
        EXPECT_TRUE(inked(x, 58)) << x;
    }
    for (int y : {10, 40}) {
        EXPECT_TRUE(inked(2, y)) << y;
        EXPECT_TRUE(inked(98, y)) << y;
    }
    EXPECT_FALSE(inked(40, 25));
    EXPECT_NEAR(ink().width(), 100, 1); // from frame edge to frame edge
    EXPECT_NEAR(ink().height(), 60, 1);

    // An inner rect equal to the frame puts the lines on the frame's own edges.
    canvas(102, 62);
    CODRAWHUD_CODRAWPASSEPARTOUTINFRAME(context, CGRectMake(0.5, 0.5, 100, 60), CGRectMake(0.5, 0.5, 100, 60));
    for (const QPoint p : {QPoint(0, 30), QPoint(100, 30), QPoint(50, 0), QPoint(50, 60)})
        EXPECT_TRUE(inked(p.x(), p.y())) << p.x() << "," << p.y();
    EXPECT_FALSE(inked(50, 30));
}
