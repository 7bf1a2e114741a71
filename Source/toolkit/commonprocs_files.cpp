/*
 * Converts between FSRef, FSSpec, path and URL, and answers questions about the items they name.
 * Many conversions report failure through an empty or invalid result instead of a status, so
 * callers test what they get back. The tests for folder, application and package share itemFlags,
 * and a URL is verified by first making it a reference.
 */
#include "toolkit/commonprocs_files.h"

#include "platform/foundation/CFBundle.h"
#include "platform/foundation/CFURL.h"
#include "platform/services/LaunchServices.h"
#include "toolkit/commonprocs.h"

#include <QSaveFile>

namespace {

UInt32 itemFlags(const FSRef& ref)
{
    // A failed lookup counts as no flags, so a missing item is neither folder, application nor
    // package.
    UInt32 flags = 0;
    return LSCopyItemInfoForRef(ref, &flags) == noErr ? flags : 0;
}

} // namespace

QUrl COMMONPROCS_STR255TOCFURL(const QString& text)
{
    // Strict parsing refuses malformed text instead of repairing it, and a fresh QUrl is returned
    // in place of the invalid one.
    const QUrl url(text, QUrl::StrictMode);
    return text.isEmpty() || !url.isValid() ? QUrl() : url;
}

QUrl COMMONPROCS_PSTRING2URL(const QString& text) { return COMMONPROCS_STR255TOCFURL(text); }

QUrl COMMONPROCS_PATH2URL(const QString& path, bool isFolder) { return CFURLCreateWithFileSystemPath(path, isFolder); }

QString COMMONPROCS_URL2STR255(const QUrl& url) { return url.isEmpty() ? QString() : url.toString(QUrl::FullyEncoded); }

QUrl COMMONPROCS_FSREF2CFURL(const FSRef& ref) { return CFURLCreateFromFSRef(ref); }

FSRef COMMONPROCS_CFURL2FSREF(const QUrl& url)
{
    FSRef ref;
    // The status is dropped; whoever needs to know tests the reference, as COMMONPROCS_VERIFYURL
    // does.
    CFURLGetFSRef(url, &ref);
    return ref;
}

QString COMMONPROCS_FSREF2CFSTRING(const FSRef& ref)
{
    const QUrl url = CFURLCreateFromFSRef(ref);
    return url.isEmpty() ? QString() : url.path(QUrl::FullyEncoded);
}

QString COMMONPROCS_FSREF2STR255(const FSRef& ref)
{
    const QString text = COMMONPROCS_FSREF2CFSTRING(ref);
    return text.isNull() ? QStringLiteral("") : text;
}

// The path comes unescaped, so a space stays a space, where COMMONPROCS_FSREF2CFSTRING gives %20.
QString COMMONPROCS_FSREF2PATH(const FSRef& ref) { return FSRefExists(ref) ? ref.path : QStringLiteral(""); }

FSRef COMMONPROCS_PATH2FSREF(const QString& path)
{
    FSRef ref;
    FSPathMakeRef(path, &ref);
    return ref;
}

void COMMONPROCS_FSREF2FSSPEC(const FSRef& ref, FSSpec& spec)
{
    FSGetCatalogInfo(ref, nullptr, nullptr, &spec, nullptr);
}

void COMMONPROCS_FSSPEC2FSREF(const FSSpec& spec, FSRef& ref) { FSpMakeFSRef(spec, &ref); }

QString COMMONPROCS_FSSPEC2CFSTRING(const FSSpec& spec)
{
    FSRef parent;
    // The parent folder has to exist, but the item need not: a valid name not yet on disk still
    // gets a URL, as a file.
    if (FSPathMakeRef(spec.parent, &parent) != noErr || !FSIsValidName(spec.name))
        return QStringLiteral("");
    FSRef item;
    // Packages count as folders here, so an existing application folder gets a directory URL.
    const bool isFolder =
        FSMakeFSRefUnicode(parent, spec.name, &item) == noErr && COMMONPROCS_ISFILEAFOLDER(item, true);
    return CFURLCreateWithFileSystemPath(parent.path + QLatin1Char('/') + spec.name, isFolder)
        .toString(QUrl::FullyEncoded);
}

QString COMMONPROCS_GETCFNAMEFROMFSREF(const FSRef& ref)
{
    QString name;
    return FSGetCatalogInfo(ref, nullptr, &name, nullptr, nullptr) == noErr ? name : QString();
}

QString COMMONPROCS_GETNAMEFROMFSREF(const FSRef& ref)
{
    const QString name = COMMONPROCS_GETCFNAMEFROMFSREF(ref);
    return name.isNull() ? QStringLiteral("") : name;
}

bool COMMONPROCS_ISFILEAFOLDER(const FSRef& ref, bool packagesAreFolders)
{
    const bool folder = (itemFlags(ref) & kLSItemInfoIsContainer) != 0;
    // Applications are ruled out by their flag and by name. The name test looks for ".app/"
    // because a folder's URL path ends in a slash. Other packages still count as folders.
    if (folder && !packagesAreFolders)
        return !COMMONPROCS_ISFILEANAPPLICATION(ref)
               && !COMMONPROCS_FSREF2STR255(ref).endsWith(QLatin1String(".app/"), Qt::CaseInsensitive);
    return folder;
}

bool COMMONPROCS_ISFILEANAPPLICATION(const FSRef& ref) { return (itemFlags(ref) & kLSItemInfoIsApplication) != 0; }

bool COMMONPROCS_ISFILEABUNDLE(const FSRef& ref) { return (itemFlags(ref) & kLSItemInfoIsPackage) != 0; }

bool COMMONPROCS_FSREFISVALID(const FSRef& ref)
{
    return FSGetCatalogInfo(ref, nullptr, nullptr, nullptr, nullptr) == noErr;
}

bool COMMONPROCS_VERIFYURL(const QUrl& url)
{
    return !url.isEmpty() && COMMONPROCS_FSREFISVALID(COMMONPROCS_CFURL2FSREF(url));
}

void COMMONPROCS_RESOLVEIFALIASFSREF(FSRef& ref) { FSResolveAliasFile(&ref, true, nullptr, nullptr); }

void COMMONPROCS_RESOLVEIFALIASFSSPEC(FSSpec& spec)
{
    FSRef ref;
    // spec is written after both steps have succeeded, so a failure leaves it untouched.
    if (FSpMakeFSRef(spec, &ref) != noErr || FSResolveAliasFile(&ref, true, nullptr, nullptr) != noErr)
        return;
    COMMONPROCS_FSREF2FSSPEC(ref, spec);
}

FSRef COMMONPROCS_GETMYBUNDLEFSREF() { return CFBundleGetBundleFSRef(); }

CFAbsoluteTime COMMONPROCS_GETFSREFLASTMODDATE(const FSRef& ref)
{
    FSCatalogInfo info;
    if (FSGetCatalogInfo(ref, &info, nullptr, nullptr, nullptr) != noErr) {
        COMMONPROCS_NOTIFY("FSGetCatalogInfo returns err for file in GetLastModDate");
        // 0 is also a real CFAbsoluteTime, the start of 2001 in GMT, so the value alone does not
        // reveal the failure.
        return 0;
    }
    return info.contentModDate;
}

bool COMMONPROCS_CREATEEMPTYFILE(const QUrl& url)
{
    const QString path = CFURLCopyFileSystemPath(url);
    // A leading colon marks a Qt resource path, which cannot be written.
    if (path.isEmpty() || path.startsWith(QLatin1Char(':')))
        return false;
    // QSaveFile writes to a temporary file and replaces the target at commit. A failed open or a
    // short write skips commit, so an existing file keeps its content. 57 is the length of the
    // text and has to change with it.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly)
           && file.write("This is an empty file. Nothing to see here. Please go on.") == 57 && file.commit();
}

AEDesc COMMONPROCS_FURLDESCFROMCFURL(AEDesc& desc, const QUrl& url)
{
    desc = AEDesc{typeFileURL, url.toEncoded(), {}};
    return desc;
}

QUrl COMMONPROCS_FURLDESCTOCFURL(const AEDesc& desc)
{
    // The type is tested before the bytes are read, since the data of another descriptor need not
    // be URL text.
    if (desc.descriptorType != typeFileURL)
        return {};
    const QUrl url = QUrl::fromEncoded(desc.data, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}
