/*
 * Tests what overlay views share, through a small subclass that shows the model's picture
 * unchanged, and then the batch placeholder and the title panels. The views hold cached pictures
 * taken from a shared data model, so a change to the model shows only after recalcFromScratch().
 * Fades are played by hand: a test sets the alpha value first and then calls animationDidStop(),
 * because the view tells a fade-out from a fade-in by that alpha. Drawing is checked by grabbing
 * the widget and reading pixels, whose rows run down while view coordinates run up.
 */
#include "tools/overlays/TBatchControl.h"
#include "tools/overlays/TBatchView.h"
#include "tools/overlays/TOverlayView.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

using testsupport::expectRectNear;

namespace {

constexpr QRgb kGrey = qRgb(83, 83, 83);

// An overlay view whose rebuild shows the model's picture as it is, counting
// rebuilds and overlay passes.
class PictureView : public TOverlayView {
public:
    // Without a model the shown picture becomes null, which is the state that getTargetBounds()
    // and the drawing treat as empty.
    void recalcFromScratch() override
    {
        ++rebuilds;
        thePicture = theData ? theData->theImage : CGImageRef();
    }
    CGImageRef thePicture;
    CGImageRef theSpare;
    int rebuilds = 0;
    int overlays = 0;

protected:
    // Hands out the addresses of the fields, not the pictures, so that the base class can clear
    // them. The second field proves that the whole list is freed and not just the shown picture.
    std::vector<CGImageRef*> cachedPictures() override { return {&thePicture, &theSpare}; }
    CGImageRef shownPicture() const override { return thePicture; }
    void drawOverlay(CGContext*, CGRect) override { ++overlays; }
};

QStringList swipesHeard(TAbstractView& view, const std::vector<double>& deltas)
{
    QObject observer;
    QStringList heard;
    // The name is captured by value because the list it comes from is gone once the loop ends,
    // before the first swipe. Passing the view as sender keeps out posts from other objects.
    for (const QString& name : {QStringLiteral("selectPreviousView"), QStringLiteral("selectNextView")})
        NSNotificationCenter::defaultCenter().addObserver(
            &observer, name, [&heard, name](QObject*, const QVariantMap&) { heard << name; }, &view);
    for (double delta : deltas)
        view.swipeWithEvent(delta);
    return heard;
}

// Text drawn in white at half opacity (red above the threshold) starts near
// x = 10 and sits on the baseline row, only descenders reaching below it.
void expectTextOnBaseline(const QImage& shot, int threshold, int baselineRow)
{
    // Grows from an empty rectangle to the bounds of the bright pixels. The threshold must lie
    // between the ground and the text: on the grey 83, white at half opacity gives about 83 + 172
    // / 2 = 169, so 160 finds the text and passes over the ground.
    QRect ink;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qRed(shot.pixel(x, y)) > threshold)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 10);
    EXPECT_LE(ink.left(), 16);
    EXPECT_LT(ink.top(), baselineRow);
    EXPECT_GE(ink.bottom() + 1, baselineRow);
    // A third of the ink's height, rounded up, may lie below the baseline. With ink in rows 142 to
    // 153 and the baseline at 151, the height is 12, the limit (12 + 2) / 3 = 4, and 153 − 151 = 2
    // passes.
    EXPECT_LT(ink.bottom() - baselineRow, (ink.height() + 2) / 3) << "only descenders below the baseline";
}

// The pixel at (x, y) in view points, y up.
QRgb at(const QImage& shot, double x, double y) { return shot.pixel(int(x), shot.height() - 1 - int(y)); }

class OverlayView : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        // A margin of one point on each side leaves a work area of 400 × 300, which keeps the
        // expected numbers round.
        view.resize(402, 302);
        view.theData = model;
    }
    void withPicture(int width, int height)
    {
        // The rebuild must follow setImage(), since the view shows its own cached reference and
        // not the model's.
        model->setImage(testsupport::solidPicture(width, height, qRgb(200, 40, 40)), nullptr, QUrl());
        view.recalcFromScratch();
    }

    TDataModelRef model = std::make_shared<TDataModel>();
    PictureView view;
};

} // namespace

TEST_F(OverlayView, TargetBoundsFitTheShownPictureWithoutEnlarging)
{
    expectRectNear(view.getTargetBounds(), CGRectZero, "no picture");
    withPicture(100, 50);
    // Centred in the view: (402 − 100) / 2 = 151 and (302 − 50) / 2 = 126.
    expectRectNear(view.getTargetBounds(), CGRectMake(151, 126, 100, 50), "smaller: own size, centred");
    withPicture(1600, 600);
    // The width decides the scale, 400 / 1600 = 0.25, so the height is 600 × 0.25 = 150 and the
    // rest is split evenly: 1 + (300 − 150) / 2 = 76.
    expectRectNear(view.getTargetBounds(), CGRectMake(1, 76, 400, 150), "larger: fitted");
}

TEST_F(OverlayView, SwipesPostByTheSignOfTheDelta)
{
    // A positive delta asks for the previous view and a negative one for the next; the two zeros
    // must post nothing.
    EXPECT_EQ(swipesHeard(view, {0, 2, -3, 0}), QStringList({"selectPreviousView", "selectNextView"}));
}

TEST_F(OverlayView, OnlyAFinishedFadeOutFreesThePictures)
{
    withPicture(100, 50);
    view.theSpare = view.thePicture;
    view.setAlphaValue(0);
    view.animationDidStop(false);
    EXPECT_TRUE(view.thePicture && view.theSpare) << "a fade cut off sends nothing";
    view.animationDidStop(true);
    EXPECT_FALSE(view.thePicture || view.theSpare);
    EXPECT_TRUE(model->theImage) << "the model keeps its picture";
}

TEST_F(OverlayView, TurnsAndMirrorsGoToTheModelOnlyWithAPicture)
{
    view.turnLeft();
    view.turnRight();
    view.mirrorH(true, false);
    EXPECT_EQ(view.rebuilds, 0);

    withPicture(100, 50);
    // withPicture() has already rebuilt once, so the count starts again here to leave one rebuild
    // for each of the three calls below.
    view.rebuilds = 0;
    view.turnLeft();
    EXPECT_EQ(CGImageGetWidth(model->theImage), 50u);
    // The 100 × 50 picture is now 50 × 100, centred at (402 − 50) / 2 = 176 and (302 − 100) / 2 =
    // 101.
    expectRectNear(view.getTargetBounds(), CGRectMake(176, 101, 50, 100), "rebuilt from the turned picture");
    view.turnRight();
    view.mirrorH(true, false);
    EXPECT_TRUE(model->hMirror);
    EXPECT_EQ(view.rebuilds, 3);
}

TEST_F(OverlayView, EmptyStateShowsTheFaintLogoAndTheHint)
{
    model->qorLogo = testsupport::solidPicture(8, 8, qRgb(255, 255, 255));
    const QImage shot = view.grab().toImage();
    // d = 0.2 × the diagonal; the square of side 2d is centred on the view.
    const double d = 0.2 * std::hypot(402.0, 302.0);
    // The diagonal is about 502.8, so d is about 100.6 and the square begins near (100.4, 50.4).
    // The samples below keep clear of its edge, except the one taken on the outline.
    const double left = 201 - d, bottom = 151 - d;
    EXPECT_EQ(at(shot, 3, 3), kGrey);
    EXPECT_EQ(at(shot, left - 3, bottom + 20), kGrey) << "outside the square";
    const QRgb faint = at(shot, left + 20, bottom + 20);
    // White at 0.05 over 83 gives about 83 + 0.05 × 172 = 91.6, inside the limits of 83 and 95.
    EXPECT_GT(qRed(faint), 83) << "the logo at 0.05";
    EXPECT_LT(qRed(faint), 83 + 12);
    EXPECT_GT(qRed(at(shot, left, bottom + 40)), qRed(faint)) << "the outline";

    // The hint starts at x = 10 on a baseline at half the height.
    expectTextOnBaseline(shot, 160, 302 - 151);
    // The empty state must not reach drawOverlay(), which is for a shown picture only.
    EXPECT_EQ(view.overlays, 0);
}

TEST_F(OverlayView, PictureBranchDrawsThePictureThenTheOverlay)
{
    withPicture(100, 50);
    const QImage shot = view.grab().toImage();
    // The picture covers (151, 126, 100, 50), so this point is ground and the next one is picture.
    EXPECT_EQ(at(shot, 20, 20), kGrey);
    EXPECT_EQ(at(shot, 200, 150), qRgb(200, 40, 40));
    EXPECT_EQ(view.overlays, 1);
}

TEST(BatchPlaceholder, DrawsItsNoticeAboveTheMiddle)
{
    TBatchView view;
    view.resize(402, 302);
    expectRectNear(view.getTargetBounds(), CGRectMake(1, 1, 400, 300), "the work area");
    const QImage shot = view.grab().toImage();
    // Baseline at y = h / 2 + h / 8 = 188 (y up), that is row 302 − 188.
    expectTextOnBaseline(shot, 160, 302 - 188);
    EXPECT_EQ(shot.pixel(3, 3), kGrey);
}

TEST(BatchPlaceholder, EveryFinishedFadeEndsWithSwitchIn)
{
    struct CountingBatch : TBatchView {
        void didSwitchIn() override { ++in; }
        void didSwitchOut() override { ++out; }
        int in = 0, out = 0;
    } view;
    // Starts disabled and hidden, so that a change can only come from the view's handling of the
    // fade.
    QWidget selector;
    selector.setEnabled(false);
    selector.setVisible(false);
    view.theViewSelector = &selector;

    view.setAlphaValue(0);
    view.animationDidStop(false);
    EXPECT_EQ(view.in, 0);
    view.animationDidStop(true);
    EXPECT_EQ(view.in, 1) << "a fade-out too";
    EXPECT_EQ(view.out, 0);
    // The fade-out calls didSwitchIn() too, yet the selector comes back only after a fade that
    // ends with the view opaque.
    EXPECT_FALSE(selector.isEnabled());

    view.setAlphaValue(1);
    view.animationDidStop(true);
    EXPECT_EQ(view.in, 2);
    EXPECT_TRUE(selector.isEnabled());
    EXPECT_FALSE(selector.isHidden());
}

TEST(BatchPlaceholder, TurnsChangeTheModelAndRedrawOnly)
{
    TBatchView view;
    auto model = std::make_shared<TDataModel>();
    view.theData = model;
    // A turn with an empty model has to be harmless; the next one, with a 30 × 20 picture, swaps
    // its sides.
    view.turnRight();
    model->setImage(testsupport::solidPicture(30, 20, qRgb(1, 2, 3)), nullptr, QUrl());
    view.turnRight();
    EXPECT_EQ(CGImageGetWidth(model->theImage), 20u);
    view.mirrorH(false, true);
    EXPECT_TRUE(model->vMirror);
}

TEST(OverlayPanels, DrawTheirTitleOverBlackWhenOpaque)
{
    struct Case {
        bool opaque;
        QRgb corner;
    };
    for (const Case& c : {Case{true, qRgb(0, 0, 0)}, Case{false, qRgb(10, 200, 10)}}) {
        TOverlayControl panel(QStringLiteral("Some Control"), c.opaque);
        panel.resize(300, 60);
        QImage shot(300, 60, QImage::Format_ARGB32_Premultiplied);
        shot.fill(qRgb(10, 200, 10));
        // DrawChildren alone leaves out the window background that render() would paint by
        // default, so the green filled in above shows through unless the panel paints black
        // itself.
        panel.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_EQ(shot.pixel(290, 5), c.corner) << c.opaque;
        // The title's baseline is 5 points above the bottom edge. The lower threshold of 60 suits
        // these darker grounds, whose red is 0 or 10, while the half-opaque white gives at least
        // 127.
        expectTextOnBaseline(shot, 60, 60 - 5);
    }
    EXPECT_EQ(TBatchControl().title(), QStringLiteral("Factory Control"));
    EXPECT_TRUE(TBatchControl().isOpaque());
}
