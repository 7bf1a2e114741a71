#include "platform/appkit/FilePanels.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace {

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
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        return !files || filter_(files->filePath(files->index(row, 0, parent)));
    }

private:
    std::function<bool(const QString&)> filter_;
};

} // namespace

FilePanels& FilePanels::current()
{
    return *slot();
}

std::unique_ptr<FilePanels> FilePanels::install(std::unique_ptr<FilePanels> panels)
{
    auto old = std::move(slot());
    slot() = std::move(panels);
    return old;
}

QString FilePanelNameFilter(const QStringList& fileTypes)
{
    QStringList patterns;
    for (const QString& type : fileTypes) {
        for (const QString& variant : {type.toLower(), type.toUpper()})
            if (!patterns.contains(QLatin1String("*.") + variant))
                patterns << QLatin1String("*.") + variant;
    }
    return patterns.isEmpty() ? QString() : QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
}

QList<QUrl> DialogFilePanels::runOpenPanel(const OpenPanelRequest& request)
{
    QFileDialog dialog(request.window, request.title);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (request.choosesFolders)
        dialog.setFileMode(QFileDialog::Directory);
    else
        dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (const QString filter = FilePanelNameFilter(request.fileTypes); !filter.isEmpty())
        dialog.setNameFilter(filter);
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
    QFileDialog dialog(request.window, request.title, request.directory);
    dialog.setWindowModality(request.window ? Qt::WindowModal : Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (!request.fileTypes.isEmpty()) {
        dialog.setDefaultSuffix(request.fileTypes.first());
        dialog.setNameFilter(FilePanelNameFilter(request.fileTypes));
    }
    dialog.selectFile(request.nameFieldStringValue);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedUrls().isEmpty())
        return {};
    return dialog.selectedUrls().first();
}
