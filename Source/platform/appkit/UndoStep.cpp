#include "platform/appkit/UndoStep.h"

#include <QSet>

namespace {

// The stacks whose step is replaying now (all on the main thread).
QSet<const QUndoStack*>& replayingStacks()
{
    static QSet<const QUndoStack*> stacks;
    return stacks;
}

} // namespace

UndoStep::UndoStep(QUndoStack* stack, QObject* target, const QString& name, Change<QObject> undo, Change<QObject> redo)
    : QUndoCommand(name), stack_(stack), target_(target), undo_(std::move(undo)), redo_(std::move(redo))
{}

bool UndoStep::isReplaying(const QUndoStack* stack) { return replayingStacks().contains(stack); }

void UndoStep::undo() { replay(undo_); }

void UndoStep::redo()
{
    if (doneBeforePush_) {
        doneBeforePush_ = false;
        return;
    }
    replay(redo_);
}

void UndoStep::replay(const Change<QObject>& change)
{
    if (!target_)
        return;
    // Should a change replay the same stack again, the outer replay keeps the mark.
    const bool outer = !replayingStacks().contains(stack_);
    replayingStacks().insert(stack_);
    change(*target_);
    if (outer)
        replayingStacks().remove(stack_);
}
