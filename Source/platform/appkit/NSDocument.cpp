/*
 * Carries a document through reading, editing, saving and closing. Edits reach it as undo stack
 * signals or as explicit change counts, and reportEdited() passes the combined state to the window
 * and to listeners. Saving turns the document into bytes, writes them, and only then updates the
 * URL and the edited state. Closing starts either here or at the window, and both ways end by
 * removing the document from the shared controller.
 */
#include "platform/appkit/NSDocument.h"

#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/FilePanels.h"
#include "platform/appkit/KeepWindowsPainted.h"
#include "platform/appkit/NSDocumentController.h"
#include "platform/core/FileContents.h"
#include "platform/foundation/PropertyList.h"

#include <QFileInfo>

NSDocument::NSDocument()
{
    connect(&undo_, &QUndoStack::cleanChanged, this, &NSDocument::stackCleanChanged);
    connect(&undo_, &QUndoStack::indexChanged, this, &NSDocument::reportEdited);
}

NSDocument::~NSDocument()
{
    // The stack clears itself as it goes, after the window.
    undo_.disconnect(this);
    // The window is a member and is destroyed after this body, so it must no longer call back into
    // the document.
    if (window_)
        window_->setDelegate(nullptr);
}

void NSDocument::setFileURL(const QUrl& url)
{
    fileURL_ = url;
    synchronizeWindowTitleWithDocumentName();
}

QString NSDocument::displayName() const
{
    // The file's name wins, without its last extension ("a.b.txt" shows as "a.b"); then the name
    // of the contents, then the untitled name.
    if (!fileURL_.isEmpty())
        return QFileInfo(fileURL_.toLocalFile()).completeBaseName();
    const QString contents = contentsName();
    return contents.isEmpty() ? untitledName_ : contents;
}

QString NSDocument::proposedBaseName() const
{
    if (fileURL_.isEmpty() && !contentsName().isEmpty())
        return contentsBaseName();
    return displayName();
}

// Undoing everything cannot take back a change made off the stack; that flag stays until
// NSChangeCleared.
bool NSDocument::isDocumentEdited() const { return !undo_.isClean() || changedOffStack_; }

bool NSDocument::isTransient() const
{
    // Tests the count and not the clean state, because an undone change could still be redone.
    return transient_ && fileURL_.isEmpty() && undo_.count() == 0 && !changedOffStack_ && !hasContents();
}

void NSDocument::updateChangeCount(NSDocumentChangeType change)
{
    if (change == NSChangeCleared) {
        // setClean() calls stackCleanChanged() before it returns; the flag tells that slot the
        // clean state comes from here and not from a cleared stack.
        markingSaved_ = true;
        undo_.setClean();
        markingSaved_ = false;
        changedOffStack_ = false;
    } else {
        changedOffStack_ = true;
    }
    reportEdited();
}

void NSDocument::stackCleanChanged(bool clean)
{
    // Clearing a stack that held changes makes it clean without saving them.
    if (clean && !markingSaved_ && undo_.count() == 0)
        changedOffStack_ = true;
    reportEdited();
}

void NSDocument::reportEdited()
{
    const bool edited = isDocumentEdited();
    if (window_)
        window_->setDocumentEdited(edited);
    // This runs at every step of the undo stack, but the signal goes out only when the state
    // flips.
    if (edited != lastEdited_) {
        lastEdited_ = edited;
        emit documentEditedChanged(edited);
    }
}

bool NSDocument::readFromURL(const QUrl& url, const QString& typeName, NSError* outError)
{
    // Only the reading of bytes happens on the worker thread; readFromData() below runs on the
    // caller's. Capturing by reference works because the call returns after the work is done.
    const FileContents contents =
        keepingWindowsPainted([&] { return readFileContents(url.toLocalFile(), propertylist::kMaxBytes); });
    if (!contents.ok()) {
        *outError = {NSCocoaErrorDomain, contents.tooLarge ? NSFileReadTooLargeError : NSFileReadUnknownError,
                     contents.failure};
        return false;
    }
    return readFromData(contents.data, typeName, outError);
}

bool NSDocument::writeToURL(const QUrl& url, const QString& typeName, NSError* outError)
{
    const QByteArray data = dataOfType(typeName, outError);
    // A null array means failure, with the reason already put in outError by dataOfType(); an
    // empty array that is not null is valid data and is written.
    if (data.isNull()) {
        outError->failingStage = WriteStage::Encode;
        return false;
    }
    WriteFailure failure;
    if (!writeFileAtomically(url.toLocalFile(), data, &failure)) {
        *outError = {NSCocoaErrorDomain, NSFileWriteUnknownError, failure.reason, failure.stage};
        return false;
    }
    return true;
}

void NSDocument::makeWindowControllers()
{
    // The window must exist before the load hook runs. Title and edited mark follow, since earlier
    // updates found no window to receive them.
    window_ = std::make_unique<NSWindow>(this);
    windowControllerDidLoadNib();
    synchronizeWindowTitleWithDocumentName();
    window_->setDocumentEdited(isDocumentEdited());
}

void NSDocument::showWindows()
{
    if (!window_)
        return;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void NSDocument::synchronizeWindowTitleWithDocumentName()
{
    if (window_)
        window_->setTitle(displayName());
}

bool NSDocument::saveDocument()
{
    // A document without a file has to ask for one, so the result can also be false because the
    // user cancelled.
    if (fileURL_.isEmpty())
        return saveDocumentAs();
    return saveToURL(fileURL_);
}

bool NSDocument::saveDocumentAs()
{
    const NSDocumentType& type = NSDocumentController::sharedDocumentController().documentType();
    SavePanelRequest request;
    request.title = QStringLiteral("Save As");
    request.nameFieldStringValue = proposedBaseName() + QLatin1Char('.') + type.extension;
    if (!fileURL_.isEmpty())
        request.directory = QFileInfo(fileURL_.toLocalFile()).absolutePath();
    request.fileType = {type.name, {type.extension}};
    request.window = window_.get();
    const QUrl url = FilePanels::current().runSavePanel(request);
    // Cancelling the panel and failing to write both give false, which keeps canCloseDocument()
    // from letting the document go.
    return !url.isEmpty() && saveToURL(url);
}

bool NSDocument::saveToURL(const QUrl& url)
{
    NSDocumentController& controller = NSDocumentController::sharedDocumentController();
    NSError error;
    if (!writeToURL(url, controller.documentType().identifier, &error)) {
        AlertRequest alert;
        alert.headline = QStringLiteral("The document \u201c%1\u201d could not be saved as \u201c%2\u201d.")
                             .arg(displayName(), QFileInfo(url.toLocalFile()).fileName());
        alert.message = error.localizedFailureReason;
        AlertPresenter::current().present(alert);
        return false;
    }
    // Reached only after a successful write, so a failed save leaves the old URL and the unsaved
    // changes as they were.
    setFileURL(url);
    updateChangeCount(NSChangeCleared);
    controller.noteNewRecentDocumentURL(url);
    return true;
}

void NSDocument::performClose()
{
    // With a window, the question about unsaved changes is left to windowShouldClose(); without
    // one it has to be asked here.
    if (window_)
        window_->close();
    else if (canCloseDocument())
        close();
}

bool NSDocument::canCloseDocument()
{
    if (!isDocumentEdited())
        return true;
    AlertRequest alert;
    alert.headline =
        QStringLiteral("Do you want to save the changes made to the document \u201c%1\u201d?").arg(displayName());
    alert.message = QStringLiteral("Your changes will be lost if you don't save them.");
    alert.buttons = {QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")};
    // Answers count from 1 in button order. Save allows closing only if the save succeeds; Cancel,
    // or any answer not listed, keeps the document open.
    switch (AlertPresenter::current().present(alert)) {
    case 1: return saveDocument();
    case 3: return true;
    default: return false;
    }
}

void NSDocument::close()
{
    // Closes without asking about changes. The guard stops a second pass when documentWillClose()
    // or the window leads back here.
    if (closing_)
        return;
    closing_ = true;
    documentWillClose();
    if (window_) {
        // Detached first, so closing the window neither asks again nor runs windowWillClose() for
        // the same document.
        window_->setDelegate(nullptr);
        window_->close();
    }
    // Kept last: no member is used after this call, so the document may be destroyed during it.
    NSDocumentController::sharedDocumentController().removeDocument(this);
}

bool NSDocument::windowShouldClose() { return canCloseDocument(); }

void NSDocument::windowWillClose()
{
    // The window is closing already.
    closing_ = true;
    documentWillClose();
    NSDocumentController::sharedDocumentController().removeDocument(this);
}

void NSDocument::windowDidBecomeMain() { NSDocumentController::sharedDocumentController().documentDidBecomeMain(this); }
