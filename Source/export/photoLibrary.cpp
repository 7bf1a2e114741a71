/*
 * Files exported pictures into a named folder inside the user's Pictures folder. Both entry points
 * first find or make that folder; the import then claims a free file name in it and fills the new
 * file with the source's bytes. The helpers only report success or failure, and the entry points
 * turn a failure into one alert.
 */
#include "export/photoLibrary.h"

#include "platform/carbon/Folders.h"
#include "toolkit/CocoaGlue.h"
#include "toolkit/EasyFile_files.h"
#include "toolkit/commonprocs.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool collectionFolder(const QString& collection, FSRef& folder)
{
    FSRef pictures;
    if (FSFindFolder(kUserDomain, kPictureDocumentsFolderType, kCreateFolder, &pictures) != noErr)
        return false;
    // The lookup needs the name the folder has on disk, so "qo/r" is searched for as "qo-r"; with
    // the raw name an existing folder would not be found.
    if (!EASYFILE_GETFSWITHPARENTANDCFNAMEIFEXISTS(pictures, FSSanitizeName(collection), folder))
        folder = EASYFILE_CREATENEWDIRECTORYWITHFSREFANDNAME(pictures, collection);
    // A plain file that happens to bear the collection's name is refused here, since nothing could
    // be copied into it.
    return COMMONPROCS_FSREFISVALID(folder) && QFileInfo(folder.path).isDir();
}

bool copyFile(const QString& from, const QString& to)
{
    QFile in(from);
    // QSaveFile gathers the data in a temporary file and replaces the target only on commit, so an
    // early return leaves no half-written copy under the final name.
    QSaveFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        // The file is copied in pieces of 1 MiB to keep memory use small. An empty piece before
        // the end means a read error and must stop the loop, which might otherwise never finish.
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
    }
    return out.commit();
}

// A new file of the first free name, filled with the source's bytes.
bool copyUnderFreeName(const QString& path, const FSRef& folder)
{
    const QFileInfo source(path);
    // Only the last suffix is split off, so "a.b.png" gives the base "a.b" and the suffix "png".
    // The file is created right away, which claims the name before the copying begins.
    const FSRef copy = EASYFILE_CREATENEWFILEWITHFSREFANDCFNAMEBASE(folder, source.completeBaseName(), source.suffix());
    if (!COMMONPROCS_FSREFISVALID(copy))
        return false;
    if (copyFile(path, copy.path))
        return true;
    // The file made to claim the name is still there when the copy fails, so it has to be deleted.
    FSDeleteObject(copy);
    return false;
}

void notifyFailure(const QString& message)
{
    COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to export"), message);
}

} // namespace

void ensurePhotoLibraryCollection(const QString& collection, const QString& kind)
{
    FSRef folder;
    if (!collectionFolder(collection, folder))
        notifyFailure(QStringLiteral("I was unable to make the %1 \"%2\" as a folder in your Pictures folder.")
                          .arg(kind, collection));
}

void importIntoPhotoLibraryCollection(const QString& path, const QString& collection, const QString& kind)
{
    if (path.isEmpty())
        return;
    FSRef folder;
    if (!collectionFolder(collection, folder) || !copyUnderFreeName(path, folder))
        notifyFailure(QStringLiteral("I was unable to copy \"%1\" into the %2 \"%3\" in your Pictures folder.")
                          .arg(path, kind, collection));
}
