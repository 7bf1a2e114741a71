/*
 * Checks the process-wide notification hub: a registration hears posts by name, narrowed to one
 * sender when one is given, and falls silent once its observer is destroyed.
 */
#include "platform/foundation/NSNotificationCenter.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

TEST(NSNotificationCenter, DeliversByNameAndSenderWhileTheObserverLives)
{
    NSNotificationCenter& hub = NSNotificationCenter::defaultCenter();
    QObject sender, other;
    QStringList heard;
    auto observer = std::make_unique<QObject>();
    hub.addObserver(observer.get(), QStringLiteral("selectNextView"), [&](QObject* object, const QVariantMap& info) {
        heard << QStringLiteral("any:%1:%2").arg(object == &sender).arg(info.value("k").toInt());
    });
    hub.addObserver(
        observer.get(), QStringLiteral("selectNextView"),
        [&](QObject*, const QVariantMap&) { heard << QStringLiteral("from sender"); }, &sender);

    hub.post(QStringLiteral("selectNextView"), &sender, {{"k", 7}});
    // Posted without info, so the lookup of k yields 0 and the text is any:0:0.
    hub.post(QStringLiteral("selectNextView"), &other);
    hub.post(QStringLiteral("selectPreviousView"), &sender);
    EXPECT_EQ(heard, QStringList({"any:1:7", "from sender", "any:0:0"}));

    // Nothing is unregistered by hand: destroying the observer alone must end both registrations.
    observer.reset();
    heard.clear();
    hub.post(QStringLiteral("selectNextView"), &sender);
    EXPECT_TRUE(heard.isEmpty());
}
