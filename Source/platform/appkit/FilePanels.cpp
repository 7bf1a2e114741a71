/*
 * Answers panel requests with Qt's file dialogs and holds the one replaceable object through which
 * callers reach them. Each run builds a dialog on the stack, sets it up from the request, blocks
 * in exec() and then reads the choice. Cancelling gives an empty result. The save dialog has its
 * own path for names with double quotes, which bypasses Qt's parsing and so repeats the checks Qt
 * would have made.
 */
#include "platform/appkit/FilePanels.h"

#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/SheetPlacement.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSortFilterProxyModel>

namespace {

// The owner of the current panels. Being a local static, it is built at first use and so does not
// depend on the order in which other statics are initialised.
std::unique_ptr<FilePanels>& slot()
{
    static std::unique_ptr<FilePanels> panels = std::make_unique<DialogFilePanels>();
    return panels;
}

// Hides the items the request's filter refuses.
class FilterModel : public QSortFilterProxyModel {
public:
    explicit FilterModel(std::function<bool(const QString&)> filter) : filter_(std::move(filter)) {}

protected:
    // The row and parent belong to the source model, so the path must be asked of that model and
    // not of this one. Folders are tested too, and refusing one hides everything below it. With a
    // source that is not a file system model every row passes.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        return !files || filter_(files->filePath(files->index(row, 0, parent)));
    }

private:
    std::function<bool(const QString&)> filter_;
};

// Qt's own save panel reads double quotes in its name field as a list of
// names ("a "quoted" name.jpg" would give "quoted.jpg"): such a name is taken
// from the field whole, and the replace question asked for it here.
class SavePanelDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // whole_ is filled only after a quoted name was accepted; otherwise Qt's own selection counts,
    // and without one the result is an empty URL.
    QUrl chosen() const { return whole_.isEmpty() && !selectedUrls().isEmpty() ? selectedUrls().first() : whole_; }

    void accept() override
    {
        auto* field = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Names without quotes, or a dialog whose name field is not found, keep Qt's normal
        // handling, its replace question included.
        if (!field || !field->text().contains(QLatin1Char('"'))) {
            QFileDialog::accept();
            return;
        }
        const QString path = wholePath(field->text());
        // The name of an existing folder opens that folder and leaves the panel up, since a folder
        // cannot be the file to save.
        if (QFileInfo(path).isDir()) {
            setDirectory(path);
            field->clear();
            return;
        }
        // Declining returns without accepting, so the panel stays open with the typed name still
        // in its field.
        if (QFileInfo::exists(path) && !replaceConfirmed(path))
            return;
        whole_ = QUrl::fromLocalFile(path);
        // Calls the grandparent on purpose: QFileDialog::accept() would split the name at its
        // quotes.
        QDialog::accept();
    }

private:
    QString wholePath(const QString& name) const
    {
        // mid(1) drops only the tilde, so "~/x" becomes the home folder followed by "/x".
        QString path = name.startsWith(QLatin1String("~/")) ? QDir::homePath() + name.mid(1) : name;
        path = QDir(directory()).absoluteFilePath(path);
        // In /tmp with the default suffix jpg, the name a "b" becomes /tmp/a "b".jpg. A name that
        // already has some suffix keeps it.
        if (QFileInfo(path).suffix().isEmpty() && !defaultSuffix().isEmpty())
            path += QLatin1Char('.') + defaultSuffix();
        return QDir::cleanPath(path);
    }

    bool replaceConfirmed(const QString& path)
    {
        AlertRequest alert;
        alert.headline =
            QStringLiteral("\u201c%1\u201d already exists. Do you want to replace it?").arg(QFileInfo(path).fileName());
        alert.message = QStringLiteral("Replacing it will overwrite its contents.");
        alert.buttons = {QStringLiteral("Replace"), QStringLiteral("Cancel")};
        // Buttons are numbered from 1 in the order listed, so only Replace confirms.
        return AlertPresenter::current().present(alert) == 1;
    }

    QUrl whole_;
};

} // namespace

// The slot keeps ownership, and it must not hold null when this is called.
FilePanels& FilePanels::current() { return *slot(); }

std::unique_ptr<FilePanels> FilePanels::install(std::unique_ptr<FilePanels> panels)
{
    // Moved out first; assigning straight away would destroy the panels the caller is to get back.
    auto old = std::move(slot());
    slot() = std::move(panels);
    return old;
}

QString FilePanelNameFilter(const QStringList& fileTypes)
{
    // No types gives an empty string, which the open panel takes as "set no filter", whereas the
    // other overload turns an empty list into "*".
    return fileTypes.isEmpty() ? QString() : FilePanelNameFilter({QStringLiteral("Images"), fileTypes});
}

QString FilePanelNameFilter(const FileTypeFilter& filter)
{
    QStringList patterns;
    for (const QString& type : filter.extensions) {
        // Each extension is listed in lower and upper case, without repeats: jpg and JPG together
        // still give just "*.jpg *.JPG".
        for (const QString& variant : {type.toLower(), type.toUpper()})
            if (!patterns.contains(QLatin1String("*.") + variant))
                patterns << QLatin1String("*.") + variant;
    }
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    return QStringLiteral("%1 (%2)").arg(filter.name, patterns.join(QLatin1Char(' ')));
}

QList<QUrl> DialogFilePanels::runOpenPanel(const OpenPanelRequest& request)
{
    QFileDialog dialog(request.window, request.title);
    dialog.setWindowModality(Qt::ApplicationModal);
    hangAsSheet(dialog, request.window);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (request.choosesFolders)
        dialog.setFileMode(QFileDialog::Directory);
    else
        dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (!request.typeFilters.isEmpty()) {
        QStringList filters;
        for (const FileTypeFilter& filter : request.typeFilters)
            filters << FilePanelNameFilter(filter);
        dialog.setNameFilters(filters);
        // Dozens of patterns would make the type menu wider than the panel.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
    } else if (const QString filter = FilePanelNameFilter(request.fileTypes); !filter.isEmpty()) {
        dialog.setNameFilter(filter);
    }
    if (request.filter) {
        // Only Qt's own panel takes a filter model; the dialog owns it.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setProxyModel(new FilterModel(request.filter));
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedUrls();
}

QUrl DialogFilePanels::runSavePanel(const SavePanelRequest& request)
{
    SavePanelDialog dialog(request.window, request.title, request.directory);
    dialog.setWindowModality(request.window ? Qt::WindowModal : Qt::ApplicationModal);
    hangAsSheet(dialog, request.window);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt asks before replacing a file with an ordinary name; SavePanelDialog asks for quoted ones.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!request.fileType.extensions.isEmpty()) {
        // This suffix serves both Qt's handling and wholePath().
        dialog.setDefaultSuffix(request.fileType.extensions.first());
        dialog.setNameFilter(FilePanelNameFilter(request.fileType));
    }
    dialog.selectFile(request.nameFieldStringValue);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosen();
}
