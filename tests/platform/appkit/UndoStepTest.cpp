#include "platform/appkit/UndoStep.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A counter whose every change records a step, as the tools' setters do.
class Counter : public QObject {
public:
    explicit Counter(QUndoStack* stack) : stack_(stack) {}

    void set(int to)
    {
        const int before = value;
        value = to;
        ++changes;
        UndoStep::pushChange(stack_, this, QStringLiteral("Set Count"), before, to, &Counter::set);
    }

    int value = 0;
    int changes = 0;

private:
    QUndoStack* stack_;
};

TEST(UndoStep, RecordsAChangeAlreadyMadeAndReplaysItWithoutRecordingAgain)
{
    QUndoStack stack;
    auto counter = std::make_unique<Counter>(&stack);
    counter->set(5);
    EXPECT_EQ(counter->changes, 1) << "pushing does not make the change again";
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Set Count"));

    counter->set(5);
    EXPECT_EQ(stack.count(), 1) << "a change that changed nothing leaves no step";

    const struct {
        void (QUndoStack::*move)();
        int value;
    } moves[] = {{&QUndoStack::undo, 0}, {&QUndoStack::redo, 5}, {&QUndoStack::undo, 0}, {&QUndoStack::redo, 5}};
    for (const auto& m : moves) {
        (stack.*m.move)();
        EXPECT_EQ(counter->value, m.value);
        EXPECT_FALSE(UndoStep::isReplaying(&stack));
    }
    EXPECT_EQ(stack.count(), 1) << "replays record no steps of their own";
    EXPECT_EQ(stack.index(), 1);

    // Steps may be pushed again once the replay has ended; the undone one is dropped.
    stack.undo();
    counter->set(7);
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.index(), 1);

    // Without a stack or a target nothing is recorded.
    const auto toOne = [](Counter& c) { c.set(1); };
    UndoStep::push<Counter>(nullptr, counter.get(), QString(), toOne, toOne);
    UndoStep::push<Counter>(&stack, nullptr, QString(), toOne, toOne);
    EXPECT_EQ(stack.count(), 1);

    // Once the target is gone, the step stays on the stack and does nothing.
    counter.reset();
    stack.undo();
    stack.redo();
    EXPECT_EQ(stack.count(), 1);
}

// A change pushed from inside another stack's replay is recorded: only the
// replaying stack is closed to pushes.
TEST(UndoStep, OnlyTheReplayingStackIgnoresPushes)
{
    QUndoStack first, second;
    QObject target;
    Counter elsewhere(&second);
    QStringList seen;
    UndoStep::push<QObject>(
        &first, &target, QStringLiteral("Mixed"),
        [&](QObject&) {
            seen << QStringLiteral("undo");
            EXPECT_TRUE(UndoStep::isReplaying(&first));
            EXPECT_FALSE(UndoStep::isReplaying(&second));
            elsewhere.set(3);
        },
        [&](QObject&) { seen << QStringLiteral("redo"); });
    EXPECT_TRUE(seen.isEmpty());
    first.undo();
    first.redo();
    EXPECT_EQ(seen, (QStringList{"undo", "redo"}));
    EXPECT_EQ(second.count(), 1);
    EXPECT_EQ(elsewhere.value, 3);
}

} // namespace
