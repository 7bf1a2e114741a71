// The managers of the blend and frame panels: stacking, sliding, the notice.

#include "document/model/UDataModel.h"
#include "support/fakes.h"
#include "tools/overlays/OverlayToolSetup.h"
#include "tools/overlays/TBlendManager.h"
#include "tools/overlays/TFrameManager.h"

#include <QAbstractAnimation>

#include <gtest/gtest.h>

namespace {

// Runs the object's slide to its end, as the platform does after its duration.
void finishSlide(TOverlayGeneric& object)
{
    if (auto* slide = qobject_cast<QAbstractAnimation*>(object.myAnimator.data()))
        slide->setCurrentTime(slide->totalDuration());
}

template <class List>
void finishSlides(const List& list)
{
    for (const auto& object : list)
        finishSlide(*object);
}

class OverlayManagers : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        model = std::make_shared<TDataModel>();
        setUpOverlayTools(*model);
    }

    // A manager of the model's list, set up after the model's current index is chosen.
    template <class Manager>
    std::unique_ptr<Manager> managerOf(TDataModelRef data)
    {
        auto manager = std::make_unique<Manager>();
        manager->resize(240, 300);
        manager->theData = std::move(data);
        manager->setUpShop(nullptr);
        return manager;
    }

    TDataModelRef model;
};

QImage drawn(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

TEST_F(OverlayManagers, ParkAllPanelsButTheCurrentOne)
{
    model->currentFrame = 2;
    auto manager = managerOf<TFrameManager>(model);
    for (int i = 0; i < model->theFrames.size(); ++i) {
        QWidget* panel = model->theFrames.at(i)->view();
        EXPECT_EQ(panel->parentWidget(), manager.get());
        EXPECT_EQ(panel->geometry(), i == 2 ? manager->rect() : manager->parkedFrame()) << i;
        EXPECT_EQ(TOverlayManager::opacityOf(panel), i == 2 ? 1 : 0) << i;
    }
    EXPECT_EQ(manager->parkedFrame(), QRect(0, 310, 240, 300));
    EXPECT_EQ(manager->slideFrame(), QRect(242, 0, 240, 300));
}

TEST_F(OverlayManagers, SwitchingSlidesTheNewPanelInAndTheOldOneOut)
{
    model->currentBlend = 2;
    auto manager = managerOf<TBlendManager>(model);
    QWidget* two = model->theBlends.at(2)->view();
    QWidget* five = model->theBlends.at(5)->view();

    manager->replaceBlend(2, 5);
    // The new panel starts just right of the bounds, already opaque.
    EXPECT_EQ(five->geometry(), manager->slideFrame());
    EXPECT_EQ(TOverlayManager::opacityOf(five), 1);
    finishSlides(model->theBlends);
    EXPECT_EQ(five->geometry(), manager->rect());
    EXPECT_EQ(two->geometry(), manager->slideFrame());
    EXPECT_EQ(TOverlayManager::opacityOf(two), 0);

    // Back again: panel 2 slides in from the same place.
    manager->replaceBlend(5, 2);
    EXPECT_EQ(two->geometry(), manager->slideFrame());
    finishSlides(model->theBlends);
    EXPECT_EQ(two->geometry(), manager->rect());
    EXPECT_EQ(TOverlayManager::opacityOf(two), 1);
    EXPECT_EQ(TOverlayManager::opacityOf(five), 0);
}

TEST_F(OverlayManagers, EqualIndexesOrTwoOutsideTheListChangeNothing)
{
    model->currentFrame = 1;
    auto manager = managerOf<TFrameManager>(model);
    std::vector<std::pair<QRect, double>> before;
    for (const TFrameGenericRef& frame : model->theFrames)
        before.emplace_back(frame->view()->geometry(), TOverlayManager::opacityOf(frame->view()));
    manager->replaceFrame(1, 1);
    manager->replaceFrame(7, 5);
    for (int i = 0; i < model->theFrames.size(); ++i) {
        const TFrameGenericRef& frame = model->theFrames.at(i);
        EXPECT_FALSE(frame->myAnimator) << i;
        EXPECT_EQ(std::make_pair(frame->view()->geometry(), TOverlayManager::opacityOf(frame->view())),
                  before[std::size_t(i)])
            << i;
    }
}

// An index outside the list has no panel; the panel of the other index still slides.
TEST_F(OverlayManagers, AnIndexOutsideTheListLeavesTheOtherPanelToSlide)
{
    model->currentFrame = 7;
    auto manager = managerOf<TFrameManager>(model);
    QWidget* one = model->theFrames.at(1)->view();
    manager->replaceFrame(7, 1);
    EXPECT_EQ(one->geometry(), manager->slideFrame());
    finishSlides(model->theFrames);
    EXPECT_EQ(one->geometry(), manager->rect());
    EXPECT_EQ(TOverlayManager::opacityOf(one), 1);

    manager->replaceFrame(1, 5);
    finishSlides(model->theFrames);
    EXPECT_EQ(one->geometry(), manager->slideFrame());
    EXPECT_EQ(TOverlayManager::opacityOf(one), 0);
}

TEST_F(OverlayManagers, WithoutADataModelDrawTheirLinesAndNotice)
{
    TFrameManager bare;
    bare.resize(200, 100);
    bare.setUpShop(nullptr);
    const QImage shown = drawn(bare);
    // Lines on the edges: half of each falls outside the bounds.
    EXPECT_GE(qGray(shown.pixel(100, 0)), 120);
    EXPECT_GE(qGray(shown.pixel(100, 99)), 120);
    EXPECT_EQ(shown.pixel(100, 10), 0xFF000000u);
    // Some text in half-bright white around the middle.
    int lit = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 0; x < 200; ++x)
            lit += qGray(shown.pixel(x, y)) > 40;
    EXPECT_GT(lit, 20);
    EXPECT_TRUE(bare.children().isEmpty());

    // A data model with empty lists: no panels, nothing drawn.
    auto empty = std::make_shared<TDataModel>();
    auto manager = managerOf<TBlendManager>(empty);
    EXPECT_TRUE(manager->findChildren<QWidget*>().isEmpty());
    const QImage nothing = drawn(*manager);
    EXPECT_EQ(nothing.pixel(120, 0), 0xFF000000u);
    EXPECT_EQ(nothing.pixel(120, 150), 0xFF000000u);
}
