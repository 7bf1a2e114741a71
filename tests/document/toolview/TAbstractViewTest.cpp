/*
 * Checks how the view places its picture, what its base methods do when no subclass replaces them,
 * and how swipes and finished fades turn into notifications and switch calls. The placement is
 * first worked out from plain sizes and then through a live view whose model is filled step by
 * step. The fade test carries one view through invisible, half-way and opaque states, so its
 * counts build on the steps before.
 */
#include "document/toolview/TAbstractView.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QStringList>

#include <gtest/gtest.h>

using testsupport::expectRectNear;

namespace {

class CountingView : public TAbstractView {
public:
    void didSwitchIn() override { ++inCount; }
    void didSwitchOut() override { ++outCount; }
    int inCount = 0;
    int outCount = 0;
};

} // namespace

TEST(TAbstractView, TargetBoundsFitAndCentreThePicture)
{
    const CGRect work = CGRectMake(1, 1, 400, 300);
    expectRectNear(TAbstractView::targetBoundsFor(CGSizeMake(0, 0), work), CGRectZero, "no picture");
    // Centring adds half the free space to the origin: x = 1 + (400 - 100) / 2 = 151 and y = 1 +
    // (300 - 50) / 2 = 126.
    expectRectNear(TAbstractView::targetBoundsFor(CGSizeMake(100, 50), work), CGRectMake(151, 126, 100, 50),
                   "smaller: own size, centred");
    // The smaller of the two scales wins: 400 / 1600 = 0.25 against 300 / 600 = 0.5, so the
    // picture becomes 400 x 150.
    expectRectNear(TAbstractView::targetBoundsFor(CGSizeMake(1600, 600), work), CGRectMake(1, 76, 400, 150),
                   "wider: scaled to the width");
    expectRectNear(TAbstractView::targetBoundsFor(CGSizeMake(300, 600), work), CGRectMake(126, 1, 150, 300),
                   "higher: scaled to the height");

    TAbstractView view;
    // The work bounds leave one unit free on each side, so 402 x 302 gives the 400 x 300 used
    // above.
    view.resize(402, 302);
    expectRectNear(view.getWorkBounds(), work, "work bounds");
    expectRectNear(view.getTargetBounds(), CGRectZero, "without a model");
    view.theData = std::make_shared<TDataModel>();
    expectRectNear(view.getTargetBounds(), CGRectZero, "without a picture");
    view.theData->setImage(CGImageCreateWithQImage(testsupport::gradientImage()), nullptr, QUrl());
    expectRectNear(view.getTargetBounds(), CGRectMake(177.5, 134.5, 47, 33), "the model's picture");
}

TEST(TAbstractView, BaseSetUpAndRecalculationComplain)
{
    testsupport::resetFakes();
    TAbstractView view;
    view.setUpShop(nullptr);
    view.recalcFromScratch();
    const auto& shown = testsupport::alerts().shown;
    ASSERT_EQ(shown.size(), 2);
    // Both calls raise the same text, so the count of two is what shows that neither stayed
    // silent.
    for (const AlertRequest& alert : shown) {
        EXPECT_EQ(alert.headline, QStringLiteral("Abstact Message Called"));
        EXPECT_EQ(alert.message, QStringLiteral("This object has called the cirtual recalcFromScratch method instead "
                                                "the real one. I am virtually sorry."));
    }
}

TEST(TAbstractView, SwipesPostByTheSignOfTheDelta)
{
    TAbstractView view;
    QObject observer;
    QStringList heard;
    for (const QString& name : {QStringLiteral("selectPreviousView"), QStringLiteral("selectNextView")})
        NSNotificationCenter::defaultCenter().addObserver(
            &observer, name, [&heard, name](QObject*, const QVariantMap&) { heard << name; }, &view);
    view.swipeWithEvent(1);
    view.swipeWithEvent(-0.5);
    // A delta of 0 posts nothing, which is why three swipes leave two names.
    view.swipeWithEvent(0);
    EXPECT_EQ(heard, QStringList({"selectPreviousView", "selectNextView"}));
}

TEST(TAbstractView, OnlyACompletedFadeSwitchesAndReenablesTheSelector)
{
    CountingView view;
    QWidget selector;
    view.theViewSelector = &selector;
    selector.setEnabled(false);

    view.setAlphaValue(0);
    view.animationDidStop(false);
    EXPECT_EQ(view.outCount, 0) << "an interrupted fade does nothing";
    view.animationDidStop(true);
    EXPECT_EQ(view.outCount, 1);
    EXPECT_FALSE(selector.isEnabled()) << "still invisible";

    // The sum below stays at 1 from the earlier switch out.
    view.setAlphaValue(0.5);
    view.animationDidStop(true);
    EXPECT_EQ(view.inCount + view.outCount, 1) << "half way is neither in nor out";

    view.setAlphaValue(1);
    view.animationDidStop(true);
    EXPECT_EQ(view.inCount, 1);
    EXPECT_TRUE(selector.isEnabled());
    EXPECT_EQ(view.graphicsEffect(), nullptr) << "an opaque view paints without an effect";
}
