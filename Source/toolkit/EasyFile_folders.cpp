/*
 * Looks up, creates and deletes items in folders, finds or makes support folders, and reads dates,
 * sizes and parents. Names for new items pass through FSSanitizeName while lookups take them as
 * given, so a created item can carry a slightly different name from the one asked for. No state is
 * kept between calls: results travel in FSRef arguments or return values, and a failure shows as
 * false, a null reference or 0. Only the two list conversions hand on an error code, and both
 * share one template.
 */
#include "toolkit/EasyFile_files.h"

#include "platform/carbon/Folders.h"
#include "platform/foundation/CFURL.h"

#include <QFileInfo>

namespace {

// base plus tail, the base cut between whole characters until the name fits.
QString fittedName(QString base, const QString& tail)
{
    // Lengths are counted in UTF-8 bytes, since kFSMaxNameBytes is a byte limit: "e" costs one
    // byte, "é" two. A tail too long by itself gives a null string, which the numbering loop takes
    // as a reason to stop.
    const qsizetype tailBytes = tail.toUtf8().size();
    if (tailBytes > kFSMaxNameBytes)
        return {};
    // Ends at the latest with an empty base, because the tail alone is known to fit. Were the
    // limit 8 bytes, "picture" with ".txt" would shrink to "pict.txt".
    while (base.toUtf8().size() + tailBytes > kFSMaxNameBytes) {
        // A character outside the basic plane fills two QChar units; removing just one would leave
        // half a surrogate pair.
        base.chop(base.size() >= 2 && base.back().isLowSurrogate() ? 2 : 1);
    }
    return base + tail;
}

bool isFolder(const FSRef& ref) { return QFileInfo(ref.path).isDir(); }

// The named sub-folder, made when missing.
bool findOrMakeFolder(const FSRef& parent, const QString& name, FSRef& folder)
{
    FSRef found;
    if (!EASYFILE_GETFSWITHPARENTANDNAMEIFEXISTS(parent, name, found))
        found = EASYFILE_CREATENEWDIRECTORYWITHFSREFANDNAME(parent, name);
    // The name may belong to a plain file, and a failed creation leaves a null reference; both
    // stop here, before the caller's argument is touched.
    if (!FSRefExists(found) || !isFolder(found) || !QFileInfo(found.path).isReadable())
        return false;
    folder = found;
    return true;
}

// createDomain governs the support area alone; the named folder inside it is made in either domain
// when missing. An empty name is refused before the area is looked up or created.
bool supportFolder(SInt16 domain, bool createDomain, FSRef& folder, const QString& name)
{
    FSRef area;
    if (name.isEmpty() || FSFindFolder(domain, kApplicationSupportFolderType, createDomain, &area) != noErr)
        return false;
    return QFileInfo(area.path).isReadable() && findOrMakeFolder(area, name, folder);
}

// Converts each list item to the wanted type and returns the first error. Items past the fourth
// are still converted but not stored, so six good items give noErr with a count of 4, while a bad
// sixth item fails the call with four already stored.
template <typename List, typename Item, typename Get>
SInt16 fileListOf(const AEDescList& list, List& files, DescType type, Get get)
{
    // Reset first, so that a failed call doesn't leave an earlier list's count standing.
    files.count = 0;
    long count = 0;
    if (const OSErr err = AECountItems(list, &count); err != noErr)
        return err;
    // Apple event lists number their items from 1, the array from 0.
    for (long i = 1; i <= count; ++i) {
        AEDesc desc;
        Item item;
        OSErr err = AEGetNthDesc(list, i, type, &desc);
        if (err == noErr)
            err = get(desc, &item);
        if (err != noErr)
            return err;
        if (i <= static_cast<long>(files.items.size())) {
            files.items[static_cast<std::size_t>(i - 1)] = item;
            files.count = static_cast<SInt16>(i);
        }
    }
    return noErr;
}

} // namespace

bool EASYFILE_GETFSWITHPARENTANDNAMEIFEXISTS(const FSRef& folder, const QString& name, FSRef& child)
{
    return FSMakeFSRefUnicode(folder, name, &child) == noErr;
}

// A QString can be null or merely empty: null stops here, an empty one goes on to the lookup.
bool EASYFILE_GETFSWITHPARENTANDCFNAMEIFEXISTS(const FSRef& folder, const QString& name, FSRef& child)
{
    return !name.isNull() && EASYFILE_GETFSWITHPARENTANDNAMEIFEXISTS(folder, name, child);
}

FSRef EASYFILE_CREATENEWDIRECTORYWITHFSREFANDNAME(const FSRef& folder, const QString& name)
{
    FSRef made;
    FSCreateDirectoryUnicode(folder, FSSanitizeName(name), &made);
    return made;
}

FSRef EASYFILE_CREATENEWFILEWITHFSREFANDCFNAME(const FSRef& folder, const QString& name)
{
    FSRef made;
    if (!name.isNull())
        FSCreateFileUnicode(folder, FSSanitizeName(name), &made);
    return made;
}

FSRef EASYFILE_CREATENEWFILEWITHFSREFANDNAMEBASE(const FSRef& folder, const QString& base, const QString& extension,
                                                 FSIORefNum* openFork)
{
    for (int n = 1; n <= kEasyFileMaxNumberedNames; ++n) {
        const QString number = n > 1 ? QLatin1Char('-') + QString::number(n) : QString();
        // Fitted again each round, as a longer number needs more room: "-10" takes a byte more
        // than "-9", which can cost the base another character.
        const QString name = fittedName(base, number + QLatin1Char('.') + extension);
        if (name.isEmpty())
            return {};
        FSRef made;
        const OSErr err = openFork ? FSCreateFileAndOpenForkUnicode(folder, FSSanitizeName(name), openFork, &made)
                                   : FSCreateFileUnicode(folder, FSSanitizeName(name), &made);
        if (err == noErr)
            return made;
        // Only a name already in use is worth another number; a different error ends the search at
        // once.
        if (err != dupFNErr)
            return {};
    }
    return {};
}

FSRef EASYFILE_CREATENEWFILEWITHFSREFANDCFNAMEBASE(const FSRef& folder, const QString& base, const QString& extension)
{
    return base.isNull() ? FSRef{} : EASYFILE_CREATENEWFILEWITHFSREFANDNAMEBASE(folder, base, extension);
}

bool EASYFILE_DELETEFILEWITHFSREFANDCFNAME(const FSRef& folder, const QString& name)
{
    FSRef item;
    return EASYFILE_GETFSWITHPARENTANDCFNAMEIFEXISTS(folder, name, item) && FSDeleteObject(item) == noErr;
}

bool EASYFILE_GETMYAPPSUPPORTFOLDERINUSERDOMAIN(FSRef& folder, const QString& name)
{
    return supportFolder(kUserDomain, kCreateFolder, folder, name);
}

bool EASYFILE_GETMYAPPSUPPORTFOLDERINSHAREDDOMAIN(FSRef& folder, const QString& name)
{
    return supportFolder(kLocalDomain, kDontCreateFolder, folder, name);
}

bool EASYFILE_CANCREATEORWRITETOURL(const QUrl& url, QString* reason)
{
    if (url.isEmpty())
        return false;
    FSRef ref;
    return !CFURLGetFSRef(url, &ref) || EASYFILE_CANCREATEORWRITETOFSREF(ref, reason);
}

bool EASYFILE_CANCREATEORWRITETOFSREF(const FSRef& ref, QString* reason)
{
    if (!FSRefExists(ref))
        return true;
    FSIORefNum fork = 0;
    // Tests by really opening the file, which writes nothing. The fork must be closed again, or
    // each question would leave one open.
    if (FSOpenFork(ref, fsRdWrPerm, &fork, reason) != noErr)
        return false;
    FSCloseFork(fork);
    return true;
}

SInt16 EASYFILE_AEDESCLISTTOFILELISTFSREF(const AEDescList& list, fileListFSRef& files)
{
    return fileListOf<fileListFSRef, FSRef>(list, files, typeFSRef, AEDescGetFSRef);
}

SInt16 EASYFILE_AEDESCLISTTOFILELISTFSS(const AEDescList& list, fileListFSS& files)
{
    return fileListOf<fileListFSS, FSSpec>(list, files, typeFSS, AEDescGetFSSpec);
}

CFAbsoluteTime EASYFILE_GETFILECREATIONDATE(const FSRef& ref)
{
    FSCatalogInfo info;
    return FSGetCatalogInfo(ref, &info, nullptr, nullptr, nullptr) == noErr ? info.createDate : 0;
}

CFAbsoluteTime EASYFILE_GETFILEMODIFICATIONDATE(const FSRef& ref)
{
    FSCatalogInfo info;
    return FSGetCatalogInfo(ref, &info, nullptr, nullptr, nullptr) == noErr ? info.contentModDate : 0;
}

FSRef EASYFILE_GETFILEPARENT(const FSRef& ref)
{
    FSRef parent;
    FSGetCatalogInfo(ref, nullptr, nullptr, nullptr, &parent);
    return parent;
}

// 0 stands for an empty file as well as for a failed query.
std::uint64_t EASYFILE_GETFILESIZE(const FSRef& ref)
{
    FSCatalogInfo info;
    return FSGetCatalogInfo(ref, &info, nullptr, nullptr, nullptr) == noErr ? info.dataLogicalSize : 0;
}
