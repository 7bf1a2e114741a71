#pragma once
// A document: its model's data in a file, its undo stack, whether it has
// changes that only a save keeps, and its one window. Subclasses read and
// write the data (dataOfType, readFromData) and set up the window
// (windowControllerDidLoadNib); the document controller makes, opens and
// forgets documents.
//
// Edited: the undo stack is not at its clean state, or it was cleared while it
// held changes (a cleared stack is clean to Qt, but the changes are still
// unsaved). Saving clears both.

#include "platform/appkit/NSWindow.h"
#include "platform/foundation/NSError.h"

#include <QByteArray>
#include <QObject>
#include <QUndoStack>
#include <QUrl>

#include <memory>

struct NSDocumentType {
    // The type identifier ("com.example.document").
    QString identifier;
    // The file name extension, without the point.
    QString extension;
    // What the panels call files of the type ("Example documents").
    QString name;
};

enum NSDocumentChangeType { NSChangeDone, NSChangeCleared };

// NSCocoaErrorDomain codes.
inline constexpr qint64 NSFileReadUnknownError = 256;
inline constexpr qint64 NSFileReadTooLargeError = 263;
inline constexpr qint64 NSFileWriteUnknownError = 512;

class NSDocument : public QObject, public NSWindowDelegate {
    Q_OBJECT
public:
    NSDocument();
    ~NSDocument() override;

    QUndoStack* undoManager() { return &undo_; }
    QUrl fileURL() const { return fileURL_; }
    // Also names the window after the file.
    void setFileURL(const QUrl& url);
    // The file's name without its extension; before there is a file, the
    // name of what the document holds (contentsName), else the untitled name
    // the controller gave.
    QString displayName() const;
    void setUntitledName(const QString& name) { untitledName_ = name; }

    bool isDocumentEdited() const;
    void updateChangeCount(NSDocumentChangeType change);
    // Made untitled for the start (the controller's newTransientDocument) and
    // untouched since: no file, no change ever recorded, no contents. A
    // document opened in its place closes it.
    bool isTransient() const;
    void setTransient(bool transient) { transient_ = transient; }
    // Contents held outside the undo stack, such as a picture taken in; a
    // subclass that keeps some says so.
    virtual bool hasContents() const { return false; }

    // The file's data, or null with the error set.
    virtual QByteArray dataOfType(const QString& typeName, NSError* outError) = 0;
    // False with the error set when the data is no document; the document is
    // then discarded.
    virtual bool readFromData(const QByteArray& data, const QString& typeName, NSError* outError) = 0;

    bool readFromURL(const QUrl& url, const QString& typeName, NSError* outError);
    // Writes the whole file or leaves the old one as it was; the error then
    // says at which stage and why (the system's reason for the file itself).
    bool writeToURL(const QUrl& url, const QString& typeName, NSError* outError);

    // Makes the window, then lets the subclass set it up.
    void makeWindowControllers();
    virtual void windowControllerDidLoadNib() {}
    // Null before makeWindowControllers.
    NSWindow* window() const { return window_.get(); }
    // Shows and raises the window.
    void showWindows();
    void synchronizeWindowTitleWithDocumentName();

    // The commands. The saves answer false when the user cancelled or the
    // write failed (after an alert naming the reason).
    bool saveDocument();
    bool saveDocumentAs();
    // Closes the window as its close button does, asking first.
    void performClose();
    // Asks to save an edited document: false when the user cancels or the save fails.
    bool canCloseDocument();
    // Closes the window and leaves the controller, without asking.
    void close();
    // Once, as the document closes by either road (close, or its window's
    // close button); the place to end work that would report to it.
    virtual void documentWillClose() {}

    bool windowShouldClose() override;
    void windowWillClose() override;
    void windowDidBecomeMain() override;

signals:
    void documentEditedChanged(bool edited);

protected:
    // The name of what the document holds, which names it until it has a
    // file; empty while it holds nothing that has a name.
    virtual QString contentsName() const { return {}; }
    // That name as Save As proposes it, before the document's extension.
    virtual QString contentsBaseName() const { return contentsName(); }

private:
    // The name Save As proposes, without the extension.
    QString proposedBaseName() const;
    void stackCleanChanged(bool clean);
    bool saveToURL(const QUrl& url);
    void reportEdited();

    QUndoStack undo_;
    QUrl fileURL_;
    QString untitledName_;
    std::unique_ptr<NSWindow> window_;
    bool changedOffStack_ = false;
    bool markingSaved_ = false;
    bool closing_ = false;
    bool lastEdited_ = false;
    bool transient_ = false;
};
