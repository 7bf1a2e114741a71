/*
 * Builds the menu bar of a document window and fills its recent-files submenu. buildMenus() adds
 * File and Edit, leaves further entries to addOutputItems(), addEditItems() and addImageMenu(),
 * and then hands the bar to the application. New, Open and the recent entries go to the shared
 * document controller, while saving, importing and pasting go to this document.
 */
#include "document/window/TMyDocument.h"

#include "platform/appkit/NSApplication.h"
#include "platform/appkit/NSDocumentController.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace {

// Rebuilds the whole list from the controller, so it can run each time the menu is about to show.
void fillRecentMenu(QMenu* menu)
{
    NSDocumentController& controller = NSDocumentController::sharedDocumentController();
    // Without this, a second showing would append the list again; clear() also deletes the old
    // actions, which the menu owns.
    menu->clear();
    for (const QUrl& url : controller.recentDocumentURLs()) {
        // Plain text: a file name is shown as it is, "&" included.
        QString label = QFileInfo(url.toLocalFile()).fileName();
        // A single & would mark a mnemonic and vanish: "R&D.png" becomes "R&&D.png", which Qt
        // draws as "R&D.png".
        label.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The url is captured by value because the click comes after the loop has ended.
        menu->addAction(label, menu,
                        [url] { NSDocumentController::sharedDocumentController().openRecentDocumentURL(url); });
    }
    menu->addSeparator();
    QAction* clear = menu->addAction(QObject::tr("Clear Menu"), menu,
                                     [] { NSDocumentController::sharedDocumentController().clearRecentDocuments(); });
    clear->setEnabled(!controller.recentDocumentURLs().isEmpty());
}

} // namespace

void TMyDocument::buildMenus()
{
    NSDocumentController& controller = NSDocumentController::sharedDocumentController();
    QMenuBar* bar = window()->menuBar();

    QMenu* file = bar->addMenu(tr("&File"));
    file->addAction(tr("&New"), QKeySequence::New, this, [&controller] { controller.newDocument(); });
    file->addAction(tr("&Open\u2026"), QKeySequence::Open, this,
                    [this, &controller] { controller.openDocument(window()); });
    QMenu* recent = file->addMenu(tr("Open &Recent"));
    // Filling waits for aboutToShow, so files opened since the bar was built are listed too.
    connect(recent, &QMenu::aboutToShow, recent, [recent] { fillRecentMenu(recent); });
    file->addSeparator();
    file->addAction(tr("&Close"), QKeySequence::Close, this, &TMyDocument::performClose);
    needsPicture(file->addAction(tr("&Save"), QKeySequence::Save, this, &TMyDocument::saveDocument));
    needsPicture(file->addAction(tr("Save &As\u2026"), QKeySequence::SaveAs, this, &TMyDocument::saveDocumentAs));
    file->addSeparator();
    file->addAction(tr("&Import Image\u2026"), QKeySequence(tr("Ctrl+I")), this, &TMyDocument::importImage);
    file->addSeparator();
    addOutputItems(file);
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, [] { NSApplicationTerminate(); });

    QMenu* edit = bar->addMenu(tr("&Edit"));
    QAction* undo = undoManager()->createUndoAction(edit, tr("&Undo"));
    undo->setShortcuts(QKeySequence::Undo);
    QAction* redo = undoManager()->createRedoAction(edit, tr("&Redo"));
    redo->setShortcuts({QKeySequence(tr("Ctrl+Shift+Z")), QKeySequence(tr("Ctrl+Y"))});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    edit->addAction(tr("&Paste Image"), QKeySequence::Paste, this, &TMyDocument::pasteImage);
    addEditItems(edit);
    addImageMenu(bar);

    NSApplicationAddMainMenu(bar);
}
