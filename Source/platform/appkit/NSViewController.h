#pragma once
// A view controller: owns one view (a panel), loaded from its interface file,
// the Qt Designer form "<nibName>.ui" in ":/ui", when first asked for. The
// view may be placed in another view; the controller still takes it out and
// deletes it (at the next turn of the event loop) when the controller goes or
// loads another. Forms may hold NSColorWell and IKImageView controls by those
// class names.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class NSViewController : public QObject {
    Q_OBJECT

public:
    NSViewController() = default;
    ~NSViewController() override;

    // initWithNibName:bundle:; every interface file lives in the application's
    // resources, so the bundle is not consulted. Drops a view loaded before.
    void initWithNibName(const QString& nibName, const QString& bundle = {});
    QString nibName() const { return nibName_; }

    // The view, loaded at the first ask.
    QWidget* view();
    // The view if loaded, else null.
    QWidget* viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    // Loads a new view from the interface file in place of the old one; an
    // empty view when there is no interface file or it cannot be read.
    virtual void loadView();

protected:
    // Installs the view (deleting the old one) and sends viewDidLoad.
    void setView(std::unique_ptr<QWidget> view);
    // The view's outlets are connected here, each time a view is loaded.
    virtual void viewDidLoad() {}
    // The view's control of that object name, or null.
    template <typename T>
    T* outlet(const QString& name) const
    {
        return view_ ? view_->findChild<T*>(name) : nullptr;
    }

private:
    void dropView();
    QString nibName_;
    QPointer<QWidget> view_;
};
