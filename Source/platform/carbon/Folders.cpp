/*
 * Turns a domain and a folder type into a path, and the path into an FSRef. FSFindFolder chooses
 * the location; ordinary folders go through findOrMake, which makes a missing one only on request.
 * The temporary folder goes through privateFolder, which checks what is really on disk before
 * handing out a reference.
 */
#include "platform/carbon/Folders.h"

#include "platform/foundation/CFPreferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

OSErr findOrMake(const QString& path, bool create, FSRef* found)
{
    if (path.isEmpty())
        return fnfErr;
    bool isFolder = false;
    // A plain file at the path ends the search with dirNFErr; nothing is created over it.
    if (FSPathMakeRef(path, found, &isFolder) == noErr)
        return isFolder ? noErr : dirNFErr;
    if (!create || !QDir().mkpath(path))
        return fnfErr;
    // The first lookup failed, so the reference is taken again now that the folder exists.
    return FSPathMakeRef(path, found);
}

// mkdir is the exclusive creation; a folder already there must be ours and no link.
OSErr privateFolder(const QString& path, FSRef* found)
{
    // Only the parents come from mkpath, which also succeeds on an existing folder; the last part
    // needs mkdir to tell the two apart.
    const QString parent = QFileInfo(path).path();
    if (!QDir().mkpath(parent))
        return fnfErr;
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return permErr;
    // EEXIST also covers files and links. lstat does not follow a link, so a link to a folder
    // fails S_ISDIR.
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return permErr;
    // The umask can clear bits of mkdir's mode, and an existing folder may have any mode.
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return permErr;
    return FSPathMakeRef(path, found);
}

QString sharedDomain()
{
    const QVariant value = CFPreferencesCopyAppValue(QLatin1String(kSharedDomainKey));
    return value.isNull() ? QString::fromLatin1(kSharedDomainDefault) : value.toString();
}

} // namespace

OSErr FSFindFolder(SInt16 domain, OSType folderType, bool createFolder, FSRef* found)
{
    if (domain == kUserDomain && folderType == kApplicationSupportFolderType)
        return findOrMake(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), createFolder, found);
    if (domain == kUserDomain && folderType == kPictureDocumentsFolderType)
        return findOrMake(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), createFolder, found);
    if (domain == kLocalDomain && folderType == kApplicationSupportFolderType)
        return findOrMake(sharedDomain(), createFolder, found);
    if (domain == kUserDomain && folderType == kTemporaryFolderType) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (cache.isEmpty())
            return fnfErr;
        // privateFolder creates whatever is missing, so a lookup without creation must fail here
        // first; the scratch reference leaves found alone.
        FSRef existing;
        if (!createFolder && FSPathMakeRef(cache + QLatin1String("/hand-off"), &existing) != noErr)
            return fnfErr;
        return privateFolder(cache + QLatin1String("/hand-off"), found);
    }
    return paramErr;
}
