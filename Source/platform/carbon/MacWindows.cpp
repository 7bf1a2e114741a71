/*
 * Carries the older window calls over to QWidget, converting rectangles between edges and sizes. A
 * modal run keeps its event loop on the stack and a pointer to it in a property of the window,
 * which is how QuitAppModalLoopForWindow finds the loop to end. The quit call therefore works from
 * any handler that has the window, but only while the loop runs.
 */
#include "platform/carbon/MacWindows.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QVariant>

namespace {

// Where a window keeps the event loop that runs it modally.
constexpr const char* kModalLoopProperty = "carbonModalLoop";

bool isFloating(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return type == Qt::Tool || type == Qt::Popup || type == Qt::ToolTip;
}

QEventLoop* modalLoopOf(WindowRef window)
{
    // A window without the property yields a null pointer, which the caller reports as not being
    // in a modal loop.
    return qobject_cast<QEventLoop*>(window->property(kModalLoopProperty).value<QObject*>());
}

QRect portBounds(const QWidget* window) { return {window->mapToGlobal(QPoint(0, 0)), window->size()}; }

} // namespace

Rect RectFromQRect(const QRect& rect)
{
    Rect r;
    // QRect::right() is left + width - 1, so the edges are computed: left 10 and width 100 give
    // right 110, not 109.
    SetRect(r, rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
    return r;
}

QRect QRectFromRect(const Rect& rect) { return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}; }

WindowRef FrontNonFloatingWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* active = QApplication::activeWindow();
    return active && !isFloating(active) ? active : nullptr;
}

void ShowWindow(WindowRef window)
{
    if (window)
        window->show();
}

void HideWindow(WindowRef window)
{
    if (window)
        window->hide();
}

void SelectWindow(WindowRef window)
{
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

void DisposeWindow(WindowPtr& window) { window.reset(); }

OSStatus RunAppModalLoopForWindow(WindowRef window)
{
    if (!window)
        return errInvalidWindowRef;
    if (window->windowModality() != Qt::ApplicationModal) {
        // Qt takes a new modality only at the next show.
        window->hide();
        window->setWindowModality(Qt::ApplicationModal);
    }
    window->show();
    QEventLoop loop;
    // Runs on one window can nest: the outer loop's pointer is kept and put back afterwards. In
    // the outermost run it is an invalid QVariant, and setting that removes the property.
    const QVariant outer = window->property(kModalLoopProperty);
    window->setProperty(kModalLoopProperty, QVariant::fromValue<QObject*>(&loop));
    // If the window is destroyed during the run, no quit call could find the loop any more, so the
    // destruction ends it.
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    QPointer<QWidget> guard(window);
    loop.exec(QEventLoop::DialogExec);
    // The property points at a local loop and must not outlive it; the guard is null if the window
    // has gone.
    if (guard)
        guard->setProperty(kModalLoopProperty, outer);
    return noErr;
}

OSStatus QuitAppModalLoopForWindow(WindowRef window)
{
    if (!window)
        return errInvalidWindowRef;
    QEventLoop* loop = modalLoopOf(window);
    if (!loop)
        return errWindowNotInModalLoop;
    loop->exit();
    return noErr;
}

OSStatus GetWindowBounds(WindowRef window, WindowRegionCode region, Rect* bounds)
{
    if (!window || !bounds)
        return errInvalidWindowRef;
    // A child widget has no frame of its own, so its structure region is its port.
    if (region == kWindowStructureRgn && window->isWindow())
        *bounds = RectFromQRect(window->frameGeometry());
    else if (region == kWindowStructureRgn || region == kWindowGlobalPortRgn)
        *bounds = RectFromQRect(portBounds(window));
    else
        return paramErr;
    return noErr;
}

OSStatus SetWindowBounds(WindowRef window, WindowRegionCode region, const Rect& bounds)
{
    if (!window || !window->isWindow())
        return errInvalidWindowRef;
    const QRect wanted = QRectFromRect(bounds);
    if (region == kWindowGlobalPortRgn) {
        window->setGeometry(wanted);
    } else if (region == kWindowStructureRgn) {
        // The frame's share is taken off because resize() sets the inner size, while move() places
        // the frame's corner. With a frame adding 2 by 31, a wanted 400 by 300 leaves 398 by 269
        // inside.
        const QSize frame = window->frameGeometry().size() - window->size();
        window->move(wanted.topLeft());
        window->resize(wanted.size() - frame);
    } else {
        return paramErr;
    }
    return noErr;
}

OSStatus InvalWindowRect(WindowRef window, const Rect& rect)
{
    if (!window)
        return errInvalidWindowRef;
    window->update(QRectFromRect(rect));
    return noErr;
}

void QDFlushPortBuffer(WindowRef window, const Rect& area)
{
    if (window)
        window->repaint(QRectFromRect(area));
}
