#pragma once
// A document window: a main window whose title carries the document's edited
// mark, which takes dragged files and data for its delegate, and which asks
// its delegate before it closes.

#include "platform/appkit/NSPasteboard.h"

#include <QMainWindow>
#include <QStringList>

enum NSDragOperation : unsigned {
    NSDragOperationNone = 0,
    NSDragOperationCopy = 1,
    NSDragOperationLink = 2,
    NSDragOperationGeneric = 4,
    NSDragOperationPrivate = 8,
};

class NSWindowDelegate {
public:
    virtual ~NSWindowDelegate() = default;
    // What a drag over the window may do; none refuses it.
    virtual unsigned draggingEntered(const NSPasteboard&) { return NSDragOperationNone; }
    virtual bool prepareForDragOperation(const NSPasteboard&) { return true; }
    // True when the drop was taken in.
    virtual bool performDragOperation(const NSPasteboard&) { return false; }
    // False keeps the window open.
    virtual bool windowShouldClose() { return true; }
    virtual void windowWillClose() {}
    virtual void windowDidBecomeMain() {}
};

class NSWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit NSWindow(NSWindowDelegate* delegate = nullptr);

    // Not owned; null: the window has none.
    void setDelegate(NSWindowDelegate* delegate) { delegate_ = delegate; }
    // Shown literally, whatever characters it holds, with the edited mark.
    void setTitle(const QString& title);
    QString title() const { return title_; }
    void setDocumentEdited(bool edited) { setWindowModified(edited); }
    // Drags offering none of these types (see NSPasteboard) are refused.
    void registerForDraggedTypes(const QStringList& types);
    QStringList registeredDraggedTypes() const { return draggedTypes_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool offersRegisteredType(const NSPasteboard& pasteboard) const;

    NSWindowDelegate* delegate_;
    QString title_;
    QStringList draggedTypes_;
};
