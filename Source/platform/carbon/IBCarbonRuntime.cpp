/*
 * Loads Designer forms and turns their buttons and closing gestures into commands.
 * CreateNibReference only finds the file; CreateWindowFromNib then opens it, builds the widgets
 * through NibLoader and connects the buttons. NibLoader substitutes a NibWindow for the top-level
 * widget, so that accept, reject and the close box send commands and do not close the window
 * themselves.
 */
#include "platform/carbon/IBCarbonRuntime.h"

#include "platform/carbon/Controls.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QUiLoader>

namespace {

QStringList& searchFolders()
{
    static QStringList folders{QStringLiteral(":/ui")};
    return folders;
}

void sendCommand(UInt32 commandID, QWidget* target)
{
    HICommand command;
    command.commandID = commandID;
    SendCommandToEventTarget(command, GetControlEventTarget(target));
}

// The dialog's own ways of ending become commands, so that only the window's
// handlers end its modal loop.
class NibWindow : public QDialog {
public:
    void accept() override { sendCommand(FOUR_CHAR_CODE("ok  "), this); }
    void reject() override { sendCommand(FOUR_CHAR_CODE("not!"), this); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // A close() from the program is not spontaneous and goes through. Calling QWidget's
        // handler skips QDialog's, which would call reject() and send "not!".
        if (!event->spontaneous())
            return QWidget::closeEvent(event);
        event->ignore();
        reject();
    }
};

class NibLoader : public QUiLoader {
public:
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override
    {
        // Only the top-level widget has no parent; a nested QWidget stays a plain one.
        if (parent || (className != QLatin1String("QDialog") && className != QLatin1String("QWidget")))
            return QUiLoader::createWidget(className, parent, name);
        auto* window = new NibWindow;
        window->setObjectName(name);
        return window;
    }
};

void connectCommandButtons(QWidget* window)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // A button without a command at load time is never connected, even if it is given one
        // later.
        if (GetControlCommandID(button) == 0)
            continue;
        // The command is read again at each click, so a changed one takes effect. With the button
        // as context, the connection ends with it.
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [button] { sendCommand(GetControlCommandID(button), button); });
    }
}

} // namespace

OSStatus CreateNibReference(const QString& nibName, IBNibRef* outNibRef)
{
    if (!outNibRef || nibName.isEmpty())
        return paramErr;
    // The first folder holding the file wins, so an added folder cannot replace a form in the
    // resources.
    for (const QString& folder : searchFolders()) {
        const QString path = QDir(folder).filePath(nibName + QStringLiteral(".ui"));
        if (QFile::exists(path)) {
            outNibRef->path = path;
            return noErr;
        }
    }
    return nibFileNotFoundErr;
}

OSStatus CreateWindowFromNib(const IBNibRef& nib, const QString& windowName, WindowPtr* outWindow)
{
    if (!outWindow)
        return paramErr;
    QFile file(nib.path);
    if (!file.open(QIODevice::ReadOnly))
        return nibFileUnreadableErr;
    NibLoader loader;
    WindowPtr window(loader.load(&file));
    if (!window)
        return nibFileUnreadableErr;
    // The cast fails for a form whose top level is another class, such as QMainWindow. The window
    // is then destroyed on return and outWindow stays as it was.
    if (window->objectName() != windowName || !dynamic_cast<NibWindow*>(window.get()))
        return nibWindowNotFoundErr;
    // Set before the first show, so that RunAppModalLoopForWindow need not hide the window to
    // change it.
    window->setWindowModality(Qt::ApplicationModal);
    connectCommandButtons(window.get());
    *outWindow = std::move(window);
    return noErr;
}

void AddNibSearchFolder(const QString& folder)
{
    if (!searchFolders().contains(folder))
        searchFolders().append(folder);
}
