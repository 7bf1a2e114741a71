/*
 * Turns Qt's window events into delegate calls and the delegate's answers into accepted or ignored
 * events. Registered types decide whether a drag reaches the delegate on entry; a drop then goes
 * through prepareForDragOperation() and, if that agrees, performDragOperation(). Without a
 * delegate, drags are refused and closing is allowed.
 */
#include "platform/appkit/NSWindow.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>

NSWindow::NSWindow(NSWindowDelegate* delegate) : delegate_(delegate) {}

void NSWindow::setTitle(const QString& title)
{
    title_ = title;
    // "[*]" is the edited mark's placeholder; doubled it stands for itself.
    QString escaped = title;
    // The title "a[*]b" becomes "a[*][*]b[*]", which shows as "a[*]b" plus the mark when edited.
    escaped.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    setWindowTitle(escaped + QLatin1String("[*]"));
}

void NSWindow::registerForDraggedTypes(const QStringList& types)
{
    draggedTypes_ = types;
    // An empty list turns drops off altogether.
    setAcceptDrops(!types.isEmpty());
}

bool NSWindow::offersRegisteredType(const NSPasteboard& pasteboard) const
{
    return !pasteboard.availableTypeFromArray(draggedTypes_).isNull();
}

void NSWindow::closeEvent(QCloseEvent* event)
{
    if (delegate_ && !delegate_->windowShouldClose()) {
        event->ignore();
        return;
    }
    event->accept();
    // Tested again, since windowShouldClose() may have detached the delegate.
    if (delegate_)
        delegate_->windowWillClose();
}

void NSWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // This event comes on losing activation too; isActiveWindow() lets just the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && delegate_)
        delegate_->windowDidBecomeMain();
}

void NSWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const NSPasteboard pasteboard(event->mimeData());
    if (delegate_ && offersRegisteredType(pasteboard)
        && delegate_->draggingEntered(pasteboard) != NSDragOperationNone) {
        // Reported as a copy whichever operation the delegate named, so the source is not told
        // that its data was moved.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    event->ignore();
}

void NSWindow::dropEvent(QDropEvent* event)
{
    const NSPasteboard pasteboard(event->mimeData());
    if (delegate_ && delegate_->prepareForDragOperation(pasteboard) && delegate_->performDragOperation(pasteboard)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    event->ignore();
}
