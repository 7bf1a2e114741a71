/*
 * Carries out the editing commands and builds their items in the Edit and Image menus. Commands on
 * the picture go to the view that currentToolView() gives at that moment and do nothing when there
 * is none. Turns and mirrors pass through editPicture(), which compares the model's image before
 * and after to decide whether an undo step is due. Items wrapped in needsPicture() are disabled
 * while a picture decodes; the advanced options item is not among them.
 */
#include "document/window/TMyDocument.h"

#include "document/crop/TCropView.h"
#include "document/toolview/TAbstractView.h"
#include "platform/appkit/UndoStep.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// An undo step keeps one of these values instead of a copy of the picture, so it costs no image
// memory.
enum class PictureEdit { TurnLeft, TurnRight, MirrorH, MirrorV };

PictureEdit opposite(PictureEdit edit)
{
    switch (edit) {
    case PictureEdit::TurnLeft: return PictureEdit::TurnRight;
    case PictureEdit::TurnRight: return PictureEdit::TurnLeft;
    default: return edit; // a mirror undoes itself
    }
}

void apply(TAbstractView& view, PictureEdit edit)
{
    switch (edit) {
    case PictureEdit::TurnLeft: view.turnLeft(); break;
    case PictureEdit::TurnRight: view.turnRight(); break;
    // One view method serves both mirrors: the first flag stands for the horizontal one, the
    // second for the vertical one.
    case PictureEdit::MirrorH: view.mirrorH(true, false); break;
    case PictureEdit::MirrorV: view.mirrorH(false, true); break;
    }
}

// Used by undo and redo. It pushes no step of its own, and it looks the view up again when it
// runs, so a step holds no pointer to a view.
void applyToView(TMyDocument& document, PictureEdit edit)
{
    if (TAbstractView* view = document.currentToolView())
        apply(*view, edit);
}

// The undo step is pushed only when the view changed the picture: without one,
// or when the turned copy could not be made, there is nothing to undo.
void editPicture(TMyDocument& document, PictureEdit edit)
{
    TAbstractView* view = document.currentToolView();
    if (!view || !document.theData->theImage)
        return;
    // Not a handle: a quarter turn gives the picture's rows back where the model holds it alone.
    const std::weak_ptr<const CGImage> before = document.theData->theImage;
    // Afterwards there are three cases: the model holds another image, so the pointers differ; the
    // old image is gone, so the weak pointer has expired; or the same image is still there and no
    // step is pushed. After a left turn, undo turns right and redo turns left.
    apply(*view, edit);
    // Undo applies the opposite edit, redo the edit again; no action name.
    if (before.expired() || document.theData->theImage != before.lock())
        UndoStep::push(
            document.undoManager(), &document, QString(), [edit](TMyDocument& d) { applyToView(d, opposite(edit)); },
            [edit](TMyDocument& d) { applyToView(d, edit); });
}

// Right and up are positive: nudgeRight() sends (1, 0) and nudgeDown() sends (0, -1).
void nudge(TMyDocument& document, SInt16 h, SInt16 v)
{
    if (TAbstractView* view = document.currentToolView())
        view->nudgeH(h, v);
}

} // namespace

void TMyDocument::turnLeft() { editPicture(*this, PictureEdit::TurnLeft); }
void TMyDocument::turnRight() { editPicture(*this, PictureEdit::TurnRight); }
void TMyDocument::mirrorH() { editPicture(*this, PictureEdit::MirrorH); }
void TMyDocument::mirrorV() { editPicture(*this, PictureEdit::MirrorV); }

void TMyDocument::nudgeLeft() { nudge(*this, -1, 0); }
void TMyDocument::nudgeRight() { nudge(*this, 1, 0); }
void TMyDocument::nudgeUp() { nudge(*this, 0, 1); }
void TMyDocument::nudgeDown() { nudge(*this, 0, -1); }

void TMyDocument::selectAllofImage()
{
    if (TAbstractView* view = currentToolView())
        view->doSelectAll();
}

void TMyDocument::toggleProOptions()
{
    theData->setProperty("useAdvancedMode", !theData->property("useAdvancedMode").toBool());
}

void TMyDocument::addEditItems(QMenu* edit)
{
    needsPicture(edit->addAction(tr("&Copy Cropped Image"), QKeySequence::Copy, this, &TMyDocument::copyToClipboard));
    needsPicture(
        edit->addAction(tr("Select &All of Image"), QKeySequence::SelectAll, this, &TMyDocument::selectAllofImage));
}

void TMyDocument::addImageMenu(QMenuBar* bar)
{
    QMenu* image = bar->addMenu(tr("&Image"));
    needsPicture(image->addAction(tr("Turn &Left"), QKeySequence(tr("Ctrl+L")), this, &TMyDocument::turnLeft));
    needsPicture(image->addAction(tr("Turn &Right"), QKeySequence(tr("Ctrl+R")), this, &TMyDocument::turnRight));
    needsPicture(image->addAction(tr("Mirror &Horizontally"), this, &TMyDocument::mirrorH));
    needsPicture(image->addAction(tr("Mirror &Vertically"), this, &TMyDocument::mirrorV));
    image->addSeparator();

    // The arrow keys nudge while the crop view has the focus, so that they
    // still move the cursor in fields and the panel's controls.
    const struct {
        const char* text;
        Qt::Key key;
        void (TMyDocument::*command)();
    } nudges[] = {
        {"Nudge Crop Left", Qt::Key_Left, &TMyDocument::nudgeLeft},
        {"Nudge Crop Right", Qt::Key_Right, &TMyDocument::nudgeRight},
        {"Nudge Crop Up", Qt::Key_Up, &TMyDocument::nudgeUp},
        {"Nudge Crop Down", Qt::Key_Down, &TMyDocument::nudgeDown},
    };
    for (const auto& n : nudges) {
        QAction* action = needsPicture(image->addAction(tr(n.text), QKeySequence(n.key), this, n.command));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // A shortcut of this context works only from a widget that holds the action, or from its
        // children, so being in the menu is not enough for the crop view.
        if (theCropView)
            theCropView->addAction(action);
    }
    image->addSeparator();

    QAction* advanced = image->addAction(tr("Advanced Crop &Options"), this, &TMyDocument::toggleProOptions);
    advanced->setCheckable(true);
    advanced->setChecked(theData->useAdvancedMode);
    // The check mark follows the model, so a change made elsewhere shows here too. After a click
    // the item has already checked itself and setChecked() repeats that state; it does not emit
    // triggered, so the command is not run again.
    connect(theData.get(), &TDataModel::useAdvancedModeChanged, advanced,
            [advanced, model = theData.get()] { advanced->setChecked(model->useAdvancedMode); });
}
