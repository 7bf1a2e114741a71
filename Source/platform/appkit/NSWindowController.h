#pragma once
// A window controller: owns the window of its interface file (the top-level
// QWidget of the Qt Designer form "<nibName>.ui" in ":/ui") and runs it
// application-modal, as the application's runModalForWindow: does.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QEventLoop;

class NSWindowController : public QObject {
    Q_OBJECT
public:
    // window() is null when the interface file cannot be loaded.
    explicit NSWindowController(const QString& nibName);
    ~NSWindowController() override;

    QWidget* window() const { return window_.get(); }
    bool isWindowLoaded() const { return window_ != nullptr; }

    // Shows the window application-modal and runs until stopModalWithCode;
    // answers the code. -1000 at once without a window.
    int runModalForWindow();
    // Ends the modal loop of this window when one runs; a later stop before the
    // loop has returned changes nothing.
    void stopModalWithCode(int code);
    bool isRunningModal() const { return loop_ != nullptr; }
    void makeKeyAndOrderFront();
    void close();

protected:
    // The window is closing by other means than close() (its close control);
    // when the loop still runs
    // afterwards the controller ends it, so that no hidden window stays modal.
    virtual void windowWillClose() {}
    // A click in the window that no control took.
    virtual void mouseDown() {}
    // The window's control of that object name, or null.
    template <typename T>
    T* outlet(const char* name) const
    {
        return window_ ? window_->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<QWidget> window_;
    QEventLoop* loop_ = nullptr;
};
