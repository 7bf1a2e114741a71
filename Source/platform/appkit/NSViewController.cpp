/*
 * Loads a view from a form on demand and manages its replacement. view() calls loadView(), which
 * builds the widget and hands it to setView(); that drops the old view, stores the new one and
 * calls viewDidLoad(). The stored pointer clears itself if an enclosing view deletes the widget,
 * and the next view() then loads afresh.
 */
#include "platform/appkit/NSViewController.h"

#include "platform/appkit/IKImageView.h"
#include "platform/appkit/NSColorWell.h"

#include <QFile>
#include <QUiLoader>

namespace {

class ViewLoader : public QUiLoader {
public:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override
    {
        QWidget* widget = nullptr;
        if (className == QLatin1String("NSColorWell"))
            widget = new NSColorWell(parent);
        else if (className == QLatin1String("IKImageView"))
            widget = new IKImageView(parent);
        else
            return QUiLoader::createWidget(className, parent, name);
        // outlet() finds controls by object name, so widgets made here must be given theirs as the
        // base loader does.
        widget->setObjectName(name);
        return widget;
    }
};

std::unique_ptr<QWidget> loadForm(const QString& nibName)
{
    QFile file(QStringLiteral(":/ui/") + nibName + QStringLiteral(".ui"));
    if (nibName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return nullptr;
    ViewLoader loader;
    return std::unique_ptr<QWidget>(loader.load(&file));
}

} // namespace

NSViewController::~NSViewController() { dropView(); }

void NSViewController::initWithNibName(const QString& nibName, const QString&)
{
    dropView();
    nibName_ = nibName;
}

QWidget* NSViewController::view()
{
    if (!view_)
        loadView();
    return view_;
}

void NSViewController::loadView()
{
    std::unique_ptr<QWidget> view = loadForm(nibName_);
    // The empty widget keeps view() from returning null when the form fails to load.
    setView(view ? std::move(view) : std::make_unique<QWidget>());
}

void NSViewController::setView(std::unique_ptr<QWidget> view)
{
    dropView();
    view_ = view.release();
    // Sent after view_ is set, because outlet() searches through it.
    viewDidLoad();
}

// The view may sit in another view, which would otherwise keep it, and one of
// its controls may be sending the action that led here, so it goes later.
void NSViewController::dropView()
{
    if (!view_)
        return;
    view_->hide();
    view_->setParent(nullptr);
    view_->deleteLater();
    // Cleared now, as the deferred deletion would leave the pointer set until the event loop runs.
    view_ = nullptr;
}
