/*
 * Writes the dialog's image to disk, either under a name the user picks in a save panel or as a
 * PNG that another program is then given. The panel route settles the final path, and asks again
 * if that path differs from the one confirmed, before it writes anything. The hand-off routes
 * differ only in how they find their folder; both end in the same writer. They return a null
 * string on failure and set the caller's FSRef only on success, so callers test the path before
 * using either.
 */
#include "export/UExportDialog.h"

#include "export/COwriteGraphics.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/FilePanels.h"
#include "platform/carbon/Folders.h"
#include "platform/imageio/ImageFileFormats.h"
#include "platform/imageio/UTCoreTypes.h"
#include "toolkit/CocoaGlue.h"
#include "toolkit/EasyFile_files.h"
#include "toolkit/commonprocs.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Passed twice in each write, as both resolution arguments, so the two always match.
constexpr float kExportResolution = 98.0f;
const QString kSupportFolderName = QStringLiteral("qor lumavista");
const QString kDesktopImagesName = QStringLiteral("Desktop Images");

// The folder the save panel was last confirmed in, for the next export.
QString& lastSaveFolder()
{
    // Lives as long as the process and is shared by all dialogs. It is empty until a first save is
    // confirmed, and the panel then gets an empty directory.
    static QString folder;
    return folder;
}

QString expandTilde(const QString& path)
{
    // Only the user's own home is expanded: "~/a.png" becomes the home path plus "/a.png", since
    // mid(1) keeps the slash, while "~other/a.png" is returned as it came.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

QString withHomeAsTilde(const QString& path)
{
    // The slash added to the home path keeps a sibling from matching: with home "/home/me",
    // "/home/me/x" becomes "~/x" but "/home/me2/x" stays whole.
    const QString home = QDir::homePath();
    return path.startsWith(home + QLatin1Char('/')) ? QLatin1Char('~') + path.mid(home.size()) : path;
}

// Where the Desktop Images folder is (or would be), for the user to read.
QString desktopImagesPath()
{
    return withHomeAsTilde(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
                           + kSupportFolderName + QLatin1Char('/') + kDesktopImagesName);
}

} // namespace

bool UEXPORTDIALOG_GETDESKTOPIMAGEFOLDER(FSRef& folder)
{
    // Looks the folder up before creating it, so that later exports reuse it. The final test
    // covers both a failed creation and an ordinary file that already has the name; the output
    // stays untouched unless the result is a directory.
    FSRef support;
    if (!EASYFILE_GETMYAPPSUPPORTFOLDERINUSERDOMAIN(support, kSupportFolderName))
        return false;
    FSRef images;
    if (!EASYFILE_GETFSWITHPARENTANDNAMEIFEXISTS(support, kDesktopImagesName, images))
        images = EASYFILE_CREATENEWDIRECTORYWITHFSREFANDNAME(support, kDesktopImagesName);
    if (!FSRefExists(images) || !QFileInfo(images.path).isDir())
        return false;
    folder = images;
    return true;
}

bool TExportDialog::exportToFileFormat(SInt16 k, const QString& Name)
{
    // A hand-off, a separator or a number outside the popup has no format, and a format without a
    // writing entry cannot be saved; both end here before a panel opens.
    const ImageFileFormat* format = fileFormatOf(k);
    if (!format || !format->writing)
        return false;
    const ImageFileWriting& writing = *format->writing;
    SavePanelRequest request;
    request.title = QStringLiteral("Save to file.");
    request.nameFieldStringValue = Name;
    request.directory = lastSaveFolder();
    // Application-modal: the sheet is gone by now.
    const QUrl chosen = FilePanels::current().runSavePanel(request);
    if (chosen.isEmpty())
        return false;
    const QString confirmed = expandTilde(chosen.toLocalFile());
    // Remembered as soon as the panel is confirmed, so the folder is kept even if the replacement
    // below is declined or the write fails.
    lastSaveFolder() = QFileInfo(confirmed).path();
    // The format decides the extension, not the user: for a format with extension "png", a typed
    // "shot.jpg" becomes "shot.png". That is a different file from the one the panel asked about,
    // hence the second question below.
    const QString path =
        WRITEGRAPHICS_REMOVEIMAGEFILEEXTENSIONFROMCFPATH(confirmed) + QLatin1Char('.') + writing.extension;
    // The panel confirmed replacing only the name that was typed.
    if (path != confirmed && QFileInfo::exists(path) && !confirmReplacing(path))
        return false;
    // Alpha wherever the format keeps it.
    return COWRITEGRAPHICS_WRITEIMAGETOFILE(theImage, theProperties, format->type.identifier, writing.keepsAlpha,
                                            kExportResolution, kExportResolution, QUrl::fromLocalFile(path));
}

bool TExportDialog::confirmReplacing(const QString& path)
{
    const QFileInfo target(path);
    AlertRequest request;
    request.style = AlertStyle::Caution;
    request.headline = QStringLiteral("\"%1\" already exists. Do you want to replace it?").arg(target.fileName());
    request.message = QStringLiteral("A file with this name already exists in \"%1\". Replacing it overwrites "
                                     "its current contents.")
                          .arg(target.path());
    request.buttons = {QStringLiteral("Replace"), QStringLiteral("Cancel")};
    // Replace is the first button and 1 is the only answer taken as consent; any other result
    // leaves the file alone.
    return AlertPresenter::current().present(request) == 1;
}

QString TExportDialog::exportToTempFolder(FSRef& file)
{
    if (!theImage)
        return {};
    FSRef folder;
    if (FSFindFolder(kUserDomain, kTemporaryFolderType, kCreateFolder, &folder) != noErr) {
        COMMONPROCS_NOTIFYWITHHEADLINE("Unable to allocate temporary storage",
                                       "I really want to export the file, but OSX does not permit me to find the "
                                       "temporary storage. Sorry.");
        return {};
    }
    return writeHandOffFile(folder, file);
}

QString TExportDialog::ExportToDesktopImagesFolder(FSRef& file)
{
    if (!theImage)
        return {};
    FSRef folder;
    if (!UEXPORTDIALOG_GETDESKTOPIMAGEFOLDER(folder)) {
        // The path may hold any character, so it does not go through a short string.
        COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Not sufficient permissions"),
                                       QStringLiteral("I was not granted the permission to create a folder \"%1\", "
                                                      "so I cannot do this right now. Sorry.")
                                           .arg(desktopImagesPath()));
        return {};
    }
    return writeHandOffFile(folder, file);
}

// Shared last step of both hand-off routes. The image name is only a base for the new file's name,
// so callers must use the returned path and not build one themselves.
QString TExportDialog::writeHandOffFile(const FSRef& folder, FSRef& file)
{
    FSIORefNum fork = 0;
    const FSRef made = EASYFILE_CREATENEWFILEWITHFSREFANDNAMEBASE(folder, theImageName, QStringLiteral("png"), &fork);
    if (made.isNull()) {
        COMMONPROCS_NOTIFYWITHHEADLINE("Unable to create temp file",
                                       "I was unable to create a temporary file. Please ensure you have sufficient "
                                       "privileges.");
        return {};
    }
    const bool written = COWRITEGRAPHICS_WRITEIMAGETOFORK(theImage, theProperties, kUTTypePNG, false, kExportResolution,
                                                          kExportResolution, fork);
    // The fork is closed on success and failure alike, before the file is deleted or its path
    // given to another program. A failed write then removes the partial file, so no broken picture
    // is left in the folder.
    FSCloseFork(fork);
    if (!written) {
        FSDeleteObject(made);
        return {};
    }
    file = made;
    return made.path;
}
