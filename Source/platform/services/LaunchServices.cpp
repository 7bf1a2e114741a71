/*
 * Classifies files by catalog information and name, and turns open requests into calls on the
 * current Launcher. FSRef items become URLs and go through LSOpenCFURLRef, which swaps a built-in
 * resource for a copy on disk. A request that names an application bypasses that step and hands
 * its URLs straight to openWith. Returned status codes cover what is found wrong before the
 * hand-off; later failures reach the caller through `failed`.
 */
#include "platform/services/LaunchServices.h"

#include "platform/carbon/Folders.h"
#include "platform/foundation/CFURL.h"
#include "platform/services/DesktopEntry.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool hasSuffix(const QString& path, const char* suffix)
{
    return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

bool isApplicationFolderName(const QString& path) { return hasSuffix(path, ".app") || hasSuffix(path, ".AppDir"); }

// Other programs cannot read the built-in resources: they get a copy in a
// folder of the private hand-off folder, replaced on every open.
QUrl handOffResource(const QString& resourcePath)
{
    FSRef handOff;
    if (FSFindFolder(kUserDomain, kTemporaryFolderType, kCreateFolder, &handOff) != noErr)
        return {};
    FSRef folder;
    // The folder normally exists from an earlier open, so creation is tried just when the lookup
    // fails.
    if (FSMakeFSRefUnicode(handOff, QStringLiteral("resources"), &folder) != noErr
        && FSCreateDirectoryUnicode(handOff, QStringLiteral("resources"), &folder) != noErr)
        return {};
    QFile in(resourcePath);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // QSaveFile writes to a temporary file and renames it at commit, so a program still reading
    // the previous copy never sees a half-written one.
    QSaveFile out(folder.path + QLatin1Char('/') + QFileInfo(resourcePath).fileName());
    if (!out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 || !out.commit())
        return {};
    return QUrl::fromLocalFile(out.fileName());
}

} // namespace

OSStatus LSCopyItemInfoForRef(const FSRef& item, UInt32* flags)
{
    FSCatalogInfo info;
    if (const OSErr err = FSGetCatalogInfo(item, &info, nullptr, nullptr, nullptr); err != noErr)
        return err;
    UInt32 result = 0;
    if (info.isAlias)
        result |= kLSItemInfoIsAliasFile;
    if (info.isFolder) {
        // A folder named "Foo.app" ends up as container, package and application: 0x8 | 0x2 | 0x4
        // = 0xE.
        result |= kLSItemInfoIsContainer;
        if (isApplicationFolderName(item.path))
            result |= kLSItemInfoIsPackage | kLSItemInfoIsApplication;
    } else if (!info.isAlias && hasSuffix(item.path, ".desktop")) {
        result |= kLSItemInfoIsApplication;
    }
    *flags = result;
    return noErr;
}

OSStatus LSCopyItemInfoForRef(const FSRef& item, LSItemInfoRecord* info)
{
    // Filled locally, so the caller's record stays untouched on failure.
    LSItemInfoRecord record;
    if (const OSStatus err = LSCopyItemInfoForRef(item, &record.flags); err != noErr)
        return err;
    const QString name = QFileInfo(item.path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "a.tar.gz" gives "gz"; ".profile" (point at 0) and "name." (nothing after it) leave the
    // extension null.
    if (dot > 0 && dot + 1 < name.size())
        record.extension = name.mid(dot + 1);
    *info = record;
    return noErr;
}

OSStatus LSFindApplicationForInfo(const QString& bundleIdentifier, FSRef* application)
{
    const QString entry = DesktopEntryLocate(bundleIdentifier);
    if (entry.isEmpty() || FSPathMakeRef(entry, application) != noErr)
        return kLSApplicationNotFoundErr;
    return noErr;
}

OSStatus LSOpenCFURLRef(const QUrl& url, const LaunchFailed& failed)
{
    if (!url.isValid() || url.isEmpty())
        return paramErr;
    QUrl target = url;
    const QString path = CFURLCopyFileSystemPath(url);
    // A leading colon marks a path in Qt's resource system.
    if (path.startsWith(QLatin1Char(':')))
        target = handOffResource(path);
    if (target.isEmpty())
        return fnfErr;
    Launcher::current().openUrl(target, failed);
    return noErr;
}

OSStatus LSOpenFSRef(const FSRef& item, const LaunchFailed& failed)
{
    const QUrl url = CFURLCreateFromFSRef(item);
    return url.isEmpty() ? fnfErr : LSOpenCFURLRef(url, failed);
}

OSStatus LSOpenFromRefSpec(const LSLaunchFSRefSpec& spec, const LaunchFailed& failed)
{
    if (!spec.appRef) {
        OSStatus status = noErr;
        // One item's failure doesn't stop the rest; the last error is returned.
        for (const FSRef& item : spec.itemRefs)
            if (const OSStatus err = LSOpenFSRef(item, failed); err != noErr)
                status = err;
        return status;
    }
    if (!FSRefExists(*spec.appRef))
        return kLSApplicationNotFoundErr;
    // All URLs are collected before anything starts, so one unusable item means the application
    // isn't launched at all.
    QList<QUrl> urls;
    for (const FSRef& item : spec.itemRefs) {
        const QUrl url = CFURLCreateFromFSRef(item);
        if (url.isEmpty())
            return fnfErr;
        urls << url;
    }
    Launcher::current().openWith(spec.appRef->path, urls, failed);
    return noErr;
}
