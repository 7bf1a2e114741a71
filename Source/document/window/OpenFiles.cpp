/*
 * Sorts the files a user names into pictures, folders, documents and others, and opens them in
 * turn through TMyDocument or the document controller. Failures collect in the caller's report,
 * and the loop goes on to the next file after one. The open panel's filters are built from the
 * decoder's extensions, the PDF extension and the program's own document type.
 */
#include "document/window/OpenFiles.h"

#include "document/window/TMyDocument.h"
#include "platform/appkit/FileOpenReport.h"
#include "platform/appkit/NSDocumentController.h"
#include "platform/foundation/CFURL.h"
#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/UTType.h"
#include "toolkit/EasyFile.h"
#include "toolkit/commonprocs_files.h"

#include <QFileInfo>

namespace {

enum class FileKind { Picture, Folder, Document, Other };

// By the name alone: a folder named like a picture is a picture that does not open.
FileKind kindOfFile(const FSRef& file)
{
    if (EASYFILE_FILECONFORMSTOCFSTRING(file, kUTTypePDF) || EASYFILE_FILECONFORMSTOCFSTRING(file, kUTTypeImage))
        return FileKind::Picture;
    // Asked before the document test, so a folder whose name ends like a document's is still
    // opened as a folder.
    if (COMMONPROCS_ISFILEAFOLDER(file, false))
        return FileKind::Folder;
    if (EASYFILE_FILECONFORMSTOCFSTRING(file,
                                        NSDocumentController::sharedDocumentController().documentType().identifier))
        return FileKind::Document;
    return FileKind::Other;
}

} // namespace

void openNamedFiles(const QStringList& paths, FileOpenReport& report, OtherFiles others)
{
    for (const QString& path : paths) {
        FSRef file;
        // A relative path is resolved against the current directory first. A path that gives no
        // file reference is skipped without a report, even under OtherFiles::Reported.
        if (FSPathMakeRef(QFileInfo(path).absoluteFilePath(), &file) != noErr)
            continue;
        const QString name = QFileInfo(path).fileName();
        switch (kindOfFile(file)) {
        case FileKind::Picture:
            if (TMyDocument::openPicture(file, name, report, TMyDocument::PictureWindow::TransientOrNew))
                NSDocumentController::sharedDocumentController().noteNewRecentDocumentURL(CFURLCreateFromFSRef(file));
            break;
        case FileKind::Folder:
            TMyDocument::processFolder(file, report, TMyDocument::PictureWindow::TransientOrNew);
            break;
        case FileKind::Document: {
            NSError error;
            // The picture and folder branches pass the report on; here the controller gives back
            // an NSError, which this branch adds itself.
            if (!NSDocumentController::sharedDocumentController().openDocumentWithContentsOfURL(
                    CFURLCreateFromFSRef(file), true, &error))
                report.addDocument(name, error);
            break;
        }
        case FileKind::Other:
            if (others == OtherFiles::Reported)
                report.add(name, QStringLiteral("It is neither a picture nor a document this program opens."));
            break;
        }
    }
}

QList<FileTypeFilter> openPanelTypeFilters()
{
    const QStringList pictures = ImageDecoderExtensions();
    const QString pdf = UTTypeCopyPreferredTagWithClass(kUTTypePDF, UTTagClass::FilenameExtension);
    const NSDocumentType& own = kLumaVistaDocumentType;
    // With picture extensions jpg and png, the first filter holds those two, then the PDF
    // extension and the program's own. The empty list in the last entry stands for all files.
    return {
        {QStringLiteral("Pictures and documents"), pictures + QStringList{pdf, own.extension}},
        {QStringLiteral("Pictures"), pictures},
        {QStringLiteral("PDF documents"), {pdf}},
        {own.name, {own.extension}},
        {QStringLiteral("All files"), {}},
    };
}
