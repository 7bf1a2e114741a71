/*
 * Checks a helper that runs work on a second thread while the main thread goes on handling events,
 * and hands back the work's result or exception.
 */
#include "platform/appkit/KeepWindowsPainted.h"

#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

TEST(KeepWindowsPainted, TheMainThreadHandlesItsEventsWhileTheWorkRuns)
{
    bool timerRan = false;
    // Nothing else in this test runs an event loop, so the timer can fire only if the helper
    // handles events while it waits.
    QTimer::singleShot(0, [&] { timerRan = true; });

    QThread* workedOn = nullptr;
    const int answer = keepingWindowsPainted([&] {
        workedOn = QThread::currentThread();
        return 42;
    });

    EXPECT_EQ(answer, 42);
    EXPECT_NE(workedOn, QThread::currentThread());
    EXPECT_TRUE(timerRan);
}

TEST(KeepWindowsPainted, FailuresComeBackAndOtherThreadsWorkInPlace)
{
    // The lambda only throws, so its return type is written out; otherwise it would be deduced as
    // void.
    EXPECT_THROW(keepingWindowsPainted([]() -> int { throw std::runtime_error("no"); }), std::runtime_error);

    bool inPlace = false;
    std::unique_ptr<QThread> other(QThread::create([&] {
        const QThread* caller = QThread::currentThread();
        inPlace = keepingWindowsPainted([] { return QThread::currentThread(); }) == caller;
    }));
    other->start();
    // Waiting first makes inPlace final before it is read, and a QThread must not be destroyed
    // while it runs.
    other->wait();
    EXPECT_TRUE(inPlace);
}
