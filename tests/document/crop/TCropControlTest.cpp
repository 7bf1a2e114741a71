/*
 * Checks what the crop panel paints and which input it keeps from its parent. The fixture puts the
 * panel in a parent of the same size and records in one list the view-switching notifications it
 * posts. Gestures are built by hand and sent synchronously, so the list is complete as soon as a
 * call returns.
 */
#include "document/crop/TCropControl.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "support/fakes.h"
#include "support/testutils.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>

#include <gtest/gtest.h>

namespace {

// A panel inside a parent that would see any event the panel lets through.
class CropPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetFakes();
        parent.resize(240, 300);
        panel = new TCropControl(&parent);
        panel->resize(240, 300);
        // The lambda copies name, since the loop variable is gone by the time a notification
        // arrives. Both names go into one list, which keeps their order.
        for (const QString& name : {QStringLiteral("selectPreviousView"), QStringLiteral("selectNextView")})
            NSNotificationCenter::defaultCenter().addObserver(
                &observer, name, [this, name](QObject*, const QVariantMap&) { heard << name; }, panel);
    }
    void gesture(Qt::NativeGestureType type, double value, QPointF delta = {})
    {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(50, 50), QPointF(50, 50),
                                  QPointF(50, 50), value, delta);
        QCoreApplication::sendEvent(panel, &event);
    }

    QWidget parent;
    // Owned by parent, which deletes it.
    TCropControl* panel = nullptr;
    QObject observer;
    QStringList heard;
};

} // namespace

TEST_F(CropPanel, DrawsBlackWithItsTitleAlongTheBottom)
{
    const QImage shot = panel->grab().toImage();
    EXPECT_EQ(shot.pixel(120, 20), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(2, 298), qRgb(0, 0, 0));
    // The title stands on a baseline 5 points above the bottom edge, from x = 10.
    const QRect title = [&] {
        // Starts empty and grows to the box around every pixel that is not black, which is the
        // title's ink.
        QRect ink;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) != qRgb(0, 0, 0))
                    ink |= QRect(x, y, 1, 1);
        return ink;
    }();
    ASSERT_FALSE(title.isEmpty());
    EXPECT_NEAR(title.left(), 10, 2);
    EXPECT_LE(title.right(), 230);
    EXPECT_GT(title.top(), 200) << "a single line at the bottom";
    EXPECT_LE(title.bottom(), 300 - 5 + 6) << "descenders at most";
    // Half of 255 is about 128; the limit of 140 leaves some room above that.
    const QColor grey = shot.pixelColor(title.center());
    EXPECT_LE(grey.red(), 140) << "white at half alpha on black";
}

TEST_F(CropPanel, SwallowsClicksAndPinches)
{
    int parentClicks = 0;
    // Qt hands a mouse press that a widget ignores on to its parent. This filter counts the
    // presses that reach the parent and returns false so that it stops none of them.
    struct Watcher : QObject {
        int* clicks;
        explicit Watcher(int* c) : clicks(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::MouseButtonPress)
                ++*clicks;
            return false;
        }
    } watcher(&parentClicks);
    parent.installEventFilter(&watcher);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), panel->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &press);
    gesture(Qt::ZoomNativeGesture, 0.5);
    gesture(Qt::RotateNativeGesture, 10);
    EXPECT_TRUE(press.isAccepted());
    EXPECT_EQ(parentClicks, 0);
    EXPECT_TRUE(heard.isEmpty());
}

// A positive x selects the previous view and a negative x the next. The size does not matter, as
// -2 still posts once, and a purely vertical swipe has x = 0 and posts nothing.
TEST_F(CropPanel, SwipesSwitchToolsByTheSignOfTheDelta)
{
    gesture(Qt::SwipeNativeGesture, 0, QPointF(1, 0));
    gesture(Qt::SwipeNativeGesture, 0, QPointF(-2, 0));
    gesture(Qt::SwipeNativeGesture, 0, QPointF(0, 3));
    EXPECT_EQ(heard, QStringList({"selectPreviousView", "selectNextView"}));
}
