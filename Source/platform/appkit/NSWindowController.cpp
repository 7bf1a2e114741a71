/*
 * Owns a window built from a form and runs it in a nested event loop. runModalForWindow() blocks
 * until stopModalWithCode() ends that loop, either from a subclass or from the event filter when
 * the user closes the window. loop_ is set just while a stop can still take effect.
 */
#include "platform/appkit/NSWindowController.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QUiLoader>

namespace {

constexpr int kModalAbort = -1000;

std::unique_ptr<QWidget> loadWindow(const QString& nibName)
{
    QFile file(QStringLiteral(":/ui/") + nibName + QStringLiteral(".ui"));
    if (nibName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return nullptr;
    QUiLoader loader;
    std::unique_ptr<QWidget> window(loader.load(&file));
    // Set before the window is first shown, since modality does not change on a visible window.
    if (window)
        window->setWindowModality(Qt::ApplicationModal);
    return window;
}

} // namespace

NSWindowController::NSWindowController(const QString& nibName) : window_(loadWindow(nibName))
{
    if (window_)
        window_->installEventFilter(this);
}

NSWindowController::~NSWindowController() = default;

int NSWindowController::runModalForWindow()
{
    if (!window_)
        return kModalAbort;
    window_->show();
    QEventLoop loop;
    loop_ = &loop;
    const int code = loop.exec(QEventLoop::DialogExec);
    // The loop is a local, so the pointer must not outlast it, even if the loop ended without a
    // stop.
    loop_ = nullptr;
    return code;
}

void NSWindowController::stopModalWithCode(int code)
{
    // The first stop decides the answer.
    if (loop_)
        loop_->exit(code);
    loop_ = nullptr;
}

void NSWindowController::makeKeyAndOrderFront()
{
    if (!window_)
        return;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void NSWindowController::close()
{
    if (window_) {
        // Without the filter this close is not seen as the user's: it neither calls
        // windowWillClose() nor ends a running modal loop.
        window_->removeEventFilter(this);
        window_->close();
        window_->installEventFilter(this);
    }
}

bool NSWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_.get())
        return false;
    if (event->type() == QEvent::Close) {
        windowWillClose();
        // If windowWillClose() already stopped the loop with its own code, that code stands and
        // this call does nothing.
        stopModalWithCode(kModalAbort);
    } else if (event->type() == QEvent::MouseButtonPress) {
        mouseDown();
    }
    // The event is observed, not consumed, so the window still closes or handles the click.
    return false;
}
