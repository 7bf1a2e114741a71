// The root of every effect panel: its lines, the size-dependence sign and its
// sheet, and the flag the stack manager reads while the panel fades in.

#include "effects/stack/TFxBackground.h"

#include "effects/types/UDistortFx.h"
#include "support/fakes.h"
#include "support/fxtestutils.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class FxBackground : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fakes are shared between tests, so alerts recorded by an earlier test must be
        // cleared before a test counts its own.
        resetFakes();
        handDownFxImages();
    }
};

TEST_F(FxBackground, EveryEffectPanelIsOneWithItsEffectAsMaster)
{
    auto bump = newFx<TFxBump>();
    auto* panel = qobject_cast<TFxBackground*>(bump->view());
    ASSERT_TRUE(panel);
    // Sets the master by name through Qt's property system. The next line reads the member
    // directly, which shows that both lead to the same pointer.
    panel->setProperty("myMaster", QVariant::fromValue<QObject*>(bump.get()));
    EXPECT_EQ(panel->myMaster, bump.get());
    EXPECT_TRUE(panel->masterIsSizeDependent());

    TFxGeneric bare;
    bare.init();
    EXPECT_TRUE(qobject_cast<TFxBackground*>(bare.view())) << "a panel without a row of its own";
}

TEST_F(FxBackground, DrawsWhiteLinesAlongTopAndBottomAndTheSignOnlyWhenSizeDependent)
{
    auto bump = newFx<TFxBump>();
    TFxBackground panel;
    panel.resize(200, 60);
    // The panel is captured by reference, so a later call draws it with whatever master it has by
    // then.
    const auto drawn = [&panel] {
        QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        panel.render(&image, QPoint(), QRegion(), QWidget::RenderFlags()); // no window background
        return image;
    };

    const QImage plain = drawn();
    // Each line lies on its edge, half of it inside the panel.
    EXPECT_GT(qGray(plain.pixel(100, 0)), 100) << "top line";
    // A white line half inside the panel covers the edge row only in part, so the check asks for
    // clearly brighter than black instead of full white.
    EXPECT_GT(qGray(plain.pixel(100, 59)), 100) << "bottom line";
    EXPECT_EQ(plain.pixel(100, 30), qRgb(0, 0, 0)) << "the rest is not painted";

    panel.myMaster = bump.get();
    const QImage signed_ = drawn();
    const CGRect sign = panel.sizeDependenceSignRect();
    EXPECT_EQ(sign.origin.x, 90);
    EXPECT_EQ(sign.origin.y, 6);
    int changed = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (signed_.pixel(x, y) != plain.pixel(x, y)) {
                ++changed;
                // The sign's rectangle counts y from the bottom and QImage from the top, so a 20
                // pixel square at y = 6 covers image rows 34 to 53 of 60.
                EXPECT_TRUE(x >= 90 && x < 110 && y >= 60 - 26 && y < 60 - 6) << x << "," << y;
            }
    EXPECT_GT(changed, 20);
}

TEST_F(FxBackground, AClickOnTheSignExplainsIt)
{
    auto bump = newFx<TFxBump>();
    TFxBackground panel;
    panel.resize(200, 60);
    // The sign spans 90 to 110 across and 6 to 26 up, so the first point is its centre and the
    // second misses it sideways.
    const CGPoint onSign = CGPointMake(100, 16), beside = CGPointMake(140, 16);

    panel.mouseDown(onSign); // no effect
    panel.myMaster = bump.get();
    panel.mouseDown(beside);
    EXPECT_TRUE(alerts().shown.isEmpty());

    panel.mouseDown(onSign);
    ASSERT_EQ(alerts().shown.size(), 1);
    EXPECT_EQ(alerts().shown.first().headline, QStringLiteral("Effect is size-dependent"));
    EXPECT_TRUE(alerts().shown.first().message.contains(QStringLiteral("the \"Preview\" tool")));

    bump->isSizeDependent = false;
    panel.mouseDown(onSign);
    // The count is still 1 from the earlier click: once the effect is no longer size-dependent,
    // the same spot does nothing.
    EXPECT_EQ(alerts().shown.size(), 1);
}

TEST_F(FxBackground, OnlyAFinishedFadeEndsTheArrival)
{
    TFxBackground panel;
    EXPECT_FALSE(panel.animationIsRunning);
    panel.animationIsRunning = true;
    panel.animationDidStop(false);
    EXPECT_TRUE(panel.animationIsRunning);
    panel.animationDidStop(true);
    EXPECT_FALSE(panel.animationIsRunning);
}

} // namespace
