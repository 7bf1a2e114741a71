#pragma once
// One undo step for a change already made. The contract:
// - Push a step only after its change succeeded: a change that failed or
//   changed nothing leaves no step.
// - The stack's first redo (QUndoStack runs it on push) is that change, done
//   already, so it does nothing; later undos and redos replay.
// - While a step of a stack replays, pushes onto that stack are ignored, so a
//   change replayed through the code that recorded it records no second step.
// The step refers to its target through a QPointer and hands it to the undo
// and redo functions; once the target is gone they are no longer called.
// Whatever else a change needs (the values before and after, an effect it
// took out) the functions hold by value, never by raw pointer.

#include <QPointer>
#include <QString>
#include <QUndoCommand>
#include <QUndoStack>

#include <functional>
#include <type_traits>
#include <utility>

class UndoStep final : public QUndoCommand {
public:
    // What undo or redo does to the target; a member function fits too.
    template <class Target>
    using Change = std::function<void(Target&)>;

    // Pushes a step onto the stack, which owns it. Nothing without a stack or
    // a target, or while a step of the stack replays.
    template <class Target>
    static void push(QUndoStack* stack, Target* target, const QString& name, std::type_identity_t<Change<Target>> undo,
                     std::type_identity_t<Change<Target>> redo)
    {
        static_assert(std::is_base_of_v<QObject, Target>);
        if (!stack || !target || isReplaying(stack))
            return;
        stack->push(new UndoStep(stack, target, name, erase<Target>(std::move(undo)), erase<Target>(std::move(redo))));
    }

    // A change of one value: undo applies the value before, redo the value
    // after, each through apply(target, value). Nothing when they are equal.
    template <class Target, class Value, class Apply>
    static void pushChange(QUndoStack* stack, Target* target, const QString& name, Value before, Value after,
                           Apply apply)
    {
        if (before == after)
            return;
        push<Target>(
            stack, target, name, [before = std::move(before), apply](Target& t) { std::invoke(apply, t, before); },
            [after = std::move(after), apply](Target& t) { std::invoke(apply, t, after); });
    }

    // Whether a step of the stack is undoing or redoing now.
    static bool isReplaying(const QUndoStack* stack);

    void undo() override;
    void redo() override;

private:
    UndoStep(QUndoStack* stack, QObject* target, const QString& name, Change<QObject> undo, Change<QObject> redo);

    template <class Target>
    static Change<QObject> erase(Change<Target> change)
    {
        return [change = std::move(change)](QObject& target) { change(static_cast<Target&>(target)); };
    }

    void replay(const Change<QObject>& change);

    const QUndoStack* stack_; // the stack owns the step, so it outlives it
    QPointer<QObject> target_;
    Change<QObject> undo_;
    Change<QObject> redo_;
    bool doneBeforePush_ = true;
};
