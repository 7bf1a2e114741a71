#include "platform/appkit/FilePanels.h"

#include <QFileDialog>

namespace {

std::unique_ptr<FilePanels>& slot()
{
    static std::unique_ptr<FilePanels> panels = std::make_unique<DialogFilePanels>();
    return panels;
}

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
    dialog.setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (const QString filter = FilePanelNameFilter(request.fileTypes); !filter.isEmpty())
        dialog.setNameFilter(filter);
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
