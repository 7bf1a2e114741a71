/*
 * Carries out the older file manager's calls with POSIX calls and Qt, turning failures into OSErr
 * codes. References are plain paths, so most calls look at the file system anew and an item can
 * vanish between two of them. Open forks live in a process-wide table of QFile objects keyed by
 * number: opening or creating adds an entry, reads and writes look it up, and closing erases it.
 * Folder numbers come from a second process-wide table, filled as catalog information is asked
 * for. Folder walks combine the listing, link resolution and a set of visited folders.
 */
#include "platform/carbon/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isResourcePath(const QString& path) { return path.startsWith(QLatin1String(":/")) || path == QLatin1String(":"); }

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// Avoids a doubled slash below a root: "/" and "etc" give "/etc". Paths serve as keys of the
// folder table, so one folder should not get two spellings.
QString childPath(const FSRef& parent, const QString& name)
{
    return parent.path.endsWith(QLatin1Char('/')) ? parent.path + name : parent.path + QLatin1Char('/') + name;
}

// Codes not listed become ioErr. The caller must pass errno before another call can change it.
OSErr errnoToOSErr(int error)
{
    switch (error) {
    case EEXIST: return dupFNErr;
    case ENOENT: return fnfErr;
    case ENOTDIR: return dirNFErr;
    case EACCES:
    case EPERM:
    case EROFS: return permErr;
    case ENAMETOOLONG: return bdNamErr;
    case ENOTEMPTY:
    case EBUSY: return fBsyErr;
    case EMFILE:
    case ENFILE: return tmfoErr;
    case EISDIR: return notAFileErr;
    default: return ioErr;
    }
}

// The item itself, links not followed.
bool statItem(const QString& path, struct statx* st, bool follow = false)
{
    // Concerns only the last part of the path; links among the folders leading to it are followed
    // either way.
    const int flags = follow ? 0 : AT_SYMLINK_NOFOLLOW;
    return ::statx(AT_FDCWD, nativePath(path).constData(), flags,
                   STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_BTIME | STATX_INO, st)
           == 0;
}

// Moves from the Unix epoch to the CFAbsoluteTime epoch: a Unix time equal to the constant gives
// 0.
CFAbsoluteTime absoluteTime(const struct statx_timestamp& t)
{
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9 - kCFAbsoluteTimeIntervalSince1970;
}

// Folder numbers, handed out on first sight; the root folder is fsRtDirID.
class FolderNumbers {
public:
    // try_emplace stores next_ only for a new path. The first folder gets 16, the second 17, and
    // asking for the first again answers 16 without using up a number.
    UInt32 numberOf(const QString& path)
    {
        if (path == QLatin1String("/"))
            return fsRtDirID;
        auto [it, added] = numbers_.try_emplace(path, next_);
        if (added) {
            paths_[next_] = path;
            ++next_;
        }
        return it->second;
    }
    QString pathOf(UInt32 number) const
    {
        if (number == fsRtDirID)
            return QStringLiteral("/");
        const auto it = paths_.find(number);
        // A number never handed out gives a null path, which FSResolveNodeID reports as dirNFErr.
        return it == paths_.end() ? QString() : it->second;
    }

private:
    std::map<QString, UInt32> numbers_;
    std::map<UInt32, QString> paths_;
    // Starts clear of 0 (not a folder), 1 (given as the root's parent) and fsRtDirID.
    UInt32 next_ = 16;
};

FolderNumbers& folderNumbers()
{
    static FolderNumbers numbers;
    return numbers;
}

// Null for both roots, which callers take as "no parent". The parent of an item directly in the
// resource root may come back as ":" and is spelled ":/", so that folder has one name.
QString parentPath(const QString& path)
{
    if (path == QLatin1String("/") || path == QLatin1String(":/"))
        return {};
    const QString parent = QFileInfo(path).path();
    return isResourcePath(path) && parent == QLatin1String(":") ? QStringLiteral(":/") : parent;
}

void fillFromQFileInfo(const QFileInfo& fi, FSCatalogInfo* info)
{
    info->isFolder = fi.isDir();
    info->dataLogicalSize = fi.isDir() ? 0 : static_cast<std::uint64_t>(fi.size());
    info->contentModDate = CFAbsoluteTimeFromQDateTime(fi.lastModified());
    // Resources get no creation date of their own, so the modification date stands in.
    info->createDate = info->contentModDate;
}

bool fillFromStat(const QString& path, FSCatalogInfo* info)
{
    struct statx st {};
    if (!statItem(path, &st))
        return false;
    info->isFolder = S_ISDIR(st.stx_mode);
    info->isAlias = S_ISLNK(st.stx_mode);
    // For a link this is the size of the link itself, not of the file it points to.
    info->dataLogicalSize = info->isFolder ? 0 : st.stx_size;
    info->contentModDate = absoluteTime(st.stx_mtime);
    // The file system may not record a birth time; stx_mask tells whether the field was really
    // filled.
    info->createDate = (st.stx_mask & STATX_BTIME) ? absoluteTime(st.stx_btime) : info->contentModDate;
    return true;
}

} // namespace

// "/" would reach into another folder, and NUL would cut the name short in the system calls.
// Length is not checked here: a name too long fails on creation with ENAMETOOLONG, which becomes
// bdNamErr too.
bool FSIsValidName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString FSSanitizeName(const QString& name)
{
    QString clean = name;
    clean.replace(QLatin1Char('/'), QLatin1Char('-'));
    clean.remove(QChar(0));
    // Tested after the replacements, since dropping a NUL can leave an empty name or a lone ".";
    // the latter becomes "_.".
    if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String(".."))
        clean.prepend(QLatin1Char('_'));
    return clean;
}

QString FSCleanPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    if (isResourcePath(path))
        return QDir::cleanPath(path);
    // Cleaning works on the text alone: "/a/b/../c" becomes "/a/c" even when b is a link to
    // somewhere else.
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

bool FSRefExists(const FSRef& ref)
{
    if (ref.isNull())
        return false;
    if (isResourcePath(ref.path))
        return QFileInfo::exists(ref.path);
    struct statx st {};
    // The link itself is examined, so one that leads nowhere still exists.
    return statItem(ref.path, &st);
}

OSErr FSPathMakeRef(const QString& path, FSRef* ref, bool* isDirectory)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return paramErr;
    const FSRef candidate{FSCleanPath(path)};
    if (!FSRefExists(candidate))
        return fnfErr;
    // QFileInfo follows links, so a link to a folder answers true here, while FSGetCatalogInfo
    // reports the link itself as no folder.
    if (isDirectory)
        *isDirectory = QFileInfo(candidate.path).isDir();
    if (ref)
        *ref = candidate;
    return noErr;
}

OSErr FSMakeFSRefUnicode(const FSRef& parent, const QString& name, FSRef* ref)
{
    if (!FSIsValidName(name))
        return bdNamErr;
    // A link to a folder is accepted as the parent, and the child's path then keeps the link's
    // name.
    if (!QFileInfo(parent.path).isDir())
        return dirNFErr;
    const FSRef child{childPath(parent, name)};
    if (!FSRefExists(child))
        return fnfErr;
    if (ref)
        *ref = child;
    return noErr;
}

OSErr FSGetCatalogInfo(const FSRef& ref, FSCatalogInfo* info, QString* name, FSSpec* spec, FSRef* parent)
{
    if (!FSRefExists(ref))
        return fnfErr;
    // Gathered in a local first, so the out arguments are untouched when the item turns out to be
    // gone.
    FSCatalogInfo found;
    if (isResourcePath(ref.path))
        fillFromQFileInfo(QFileInfo(ref.path), &found);
    else if (!fillFromStat(ref.path, &found))
        return fnfErr;
    const QString above = parentPath(ref.path);
    // Asking is what gives a folder its number; the parent below gets one as well, so both can
    // later go to FSResolveNodeID.
    if (found.isFolder)
        found.nodeID = folderNumbers().numberOf(ref.path);
    found.parentDirID = above.isEmpty() ? 1 : folderNumbers().numberOf(above);
    const QString itemName = QFileInfo(ref.path).fileName();
    if (info)
        *info = found;
    if (name)
        *name = itemName;
    if (spec)
        *spec = FSSpec{above, itemName};
    if (parent && !above.isEmpty())
        *parent = FSRef{above};
    return noErr;
}

namespace {

// makeItem creates the item at a path exclusively and answers 0, or -1 with errno set.
template <typename Make>
OSErr createChild(const FSRef& parent, const QString& name, FSRef* newRef, Make makeItem)
{
    if (!FSIsValidName(name))
        return bdNamErr;
    if (isResourcePath(parent.path))
        return permErr;
    const QString path = childPath(parent, name);
    // The check for an existing item is left to the system call, which tests and creates in one
    // step. errno is read straight after it.
    if (makeItem(nativePath(path).constData()) != 0)
        return errnoToOSErr(errno);
    if (newRef)
        *newRef = FSRef{path};
    return noErr;
}

} // namespace

OSErr FSCreateFileUnicode(const FSRef& parent, const QString& name, FSRef* newRef)
{
    return createChild(parent, name, newRef, [](const char* path) {
        // O_EXCL refuses an item already there, links included. The result of close is passed on,
        // so an error at that point is reported too.
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        return fd < 0 ? -1 : ::close(fd);
    });
}

OSErr FSCreateDirectoryUnicode(const FSRef& parent, const QString& name, FSRef* newRef)
{
    return createChild(parent, name, newRef, [](const char* path) { return ::mkdir(path, 0777); });
}

OSErr FSDeleteObject(const FSRef& ref)
{
    if (isResourcePath(ref.path))
        return permErr;
    struct statx st {};
    if (ref.isNull() || !statItem(ref.path, &st))
        return fnfErr;
    const QByteArray path = nativePath(ref.path);
    // rmdir refuses a folder that still holds items, and ENOTEMPTY becomes fBsyErr; unlink removes
    // a link and leaves its target.
    const int result = S_ISDIR(st.stx_mode) ? ::rmdir(path.constData()) : ::unlink(path.constData());
    return result == 0 ? noErr : errnoToOSErr(errno);
}

OSErr FSpMakeFSRef(const FSSpec& spec, FSRef* ref)
{
    FSRef parent;
    const OSErr err = FSPathMakeRef(spec.parent, &parent);
    // A missing folder becomes dirNFErr, so that fnfErr from this call means the named item is
    // missing from an existing folder.
    if (err != noErr)
        return err == fnfErr ? dirNFErr : err;
    return FSMakeFSRefUnicode(parent, spec.name, ref);
}

OSErr FSResolveNodeID(SInt16 /*volume*/, UInt32 nodeID, FSRef* ref)
{
    const QString path = folderNumbers().pathOf(nodeID);
    if (path.isEmpty())
        return dirNFErr;
    // The number may outlive its folder: the path is checked again, and fnfErr is the answer if
    // nothing is there now.
    return FSPathMakeRef(path, ref);
}

// ---- Data forks ----------------------------------------------------------------

namespace {

// A fork is written on a worker while the main thread goes on (a hand-off
// file), so the table is only touched under its lock.
std::mutex& forksLock()
{
    static std::mutex lock;
    return lock;
}

// Each QFile is held by pointer, so its address stays the same while other entries come and go.
// Erasing an entry destroys the QFile and closes it.
std::map<FSIORefNum, std::unique_ptr<QFile>>& openForks()
{
    static std::map<FSIORefNum, std::unique_ptr<QFile>> forks;
    return forks;
}

// The lock covers the lookup, not the use of the file afterwards. The pointer is good until
// FSCloseFork erases the entry, so a fork must not be closed while another call is working on it.
QFile* forkFile(FSIORefNum forkRefNum)
{
    const std::lock_guard held(forksLock());
    const auto it = openForks().find(forkRefNum);
    return it == openForks().end() ? nullptr : it->second.get();
}

// With fsAtMark the offset is ignored. In a file of 100 bytes, fsFromLEOF with -10 gives position
// 90, and with -101 gives -1, refused with posErr. Only the low two bits of the mode count.
OSErr seek(QFile& file, UInt16 positionMode, std::int64_t offset)
{
    std::int64_t position = offset;
    switch (positionMode & 3) {
    case fsAtMark: return noErr;
    case fsFromStart: break;
    case fsFromLEOF: position = file.size() + offset; break;
    case fsFromMark: position = file.pos() + offset; break;
    }
    if (position < 0)
        return posErr;
    return file.seek(position) ? noErr : posErr;
}

bool isLocked(const QString& path)
{
    struct statx st {};
    // Follows links, so the target's permissions decide. Mode 0444 is locked, 0644 is not; a file
    // that cannot be examined does not count as locked.
    return statItem(path, &st, true) && (st.stx_mode & 0222) == 0;
}

// The lowest number no open fork has; not above 0 when every one is taken.
// Called under the table's lock.
FSIORefNum lowestFreeNumber()
{
    FSIORefNum number = 1;
    // With 1 and 3 open the answer is 2. Stepping past the largest SInt16 gives a negative number,
    // which ends the search.
    while (number > 0 && openForks().count(number))
        ++number;
    return number;
}

// An early answer, before a file is opened or created. Another thread may take the last number
// afterwards, so keepFork decides for good.
bool anyForkNumberFree()
{
    const std::lock_guard held(forksLock());
    return lowestFreeNumber() > 0;
}

// Keeps the open file under the lowest free number, chosen and taken in one
// step under the lock; not above 0 when there is none.
FSIORefNum keepFork(std::unique_ptr<QFile> file)
{
    const std::lock_guard held(forksLock());
    const FSIORefNum number = lowestFreeNumber();
    // Without a free number the file is not moved into the table; it is closed when the parameter
    // is destroyed.
    if (number > 0)
        openForks().emplace(number, std::move(file));
    return number;
}

} // namespace

OSErr FSOpenFork(const FSRef& ref, SInt8 permissions, FSIORefNum* forkRefNum, QString* reason)
{
    const auto failed = [reason](OSErr err, const QString& why) {
        if (reason)
            *reason = why;
        return err;
    };
    if (!FSRefExists(ref))
        return failed(fnfErr, qt_error_string(ENOENT));
    const QFileInfo fi(ref.path);
    if (fi.isDir())
        return failed(notAFileErr, qt_error_string(EISDIR));
    // Tests one bit, so fsWrPerm and fsRdWrPerm both count as writing; the fork is then opened for
    // reading as well.
    const bool writing = (permissions & fsWrPerm) != 0;
    if (writing && isResourcePath(ref.path))
        return failed(permErr, qt_error_string(EROFS));
    if (writing && isLocked(ref.path))
        return failed(fLckdErr, qt_error_string(EACCES));
    if (!anyForkNumberFree())
        return failed(tmfoErr, qt_error_string(EMFILE));
    auto file = std::make_unique<QFile>(ref.path);
    QIODevice::OpenMode mode = writing ? QIODevice::ReadWrite : QIODevice::ReadOnly;
    // ExistingOnly makes the open fail, not create an empty file, if the item vanished after the
    // checks above. ReadWrite keeps the existing contents.
    if (!file->open(mode | QIODevice::ExistingOnly))
        return failed(file->error() == QFileDevice::PermissionsError ? permErr : ioErr, file->errorString());
    const FSIORefNum number = keepFork(std::move(file));
    if (number <= 0)
        return failed(tmfoErr, qt_error_string(EMFILE));
    *forkRefNum = number;
    return noErr;
}

OSErr FSCreateFileAndOpenForkUnicode(const FSRef& parent, const QString& name, FSIORefNum* forkRefNum, FSRef* newRef)
{
    // Checked first, so that a full table does not leave a new file behind.
    if (!anyForkNumberFree())
        return tmfoErr;
    int fd = -1;
    FSRef made;
    // The descriptor of the exclusive open is handed out through fd and used for the fork.
    // Reopening by path could reach another file put there in between.
    const OSErr err = createChild(parent, name, &made, [&fd](const char* path) {
        fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        return fd < 0 ? -1 : 0;
    });
    if (err != noErr)
        return err;
    auto file = std::make_unique<QFile>(made.path);
    // AutoCloseHandle makes the QFile close the descriptor from here on. If the open fails, the
    // descriptor is closed by hand and the new file removed.
    if (!file->open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        FSDeleteObject(made);
        return ioErr;
    }
    const FSIORefNum number = keepFork(std::move(file));
    // keepFork has already destroyed the QFile and with it closed the descriptor, so only the file
    // on disk is left to remove.
    if (number <= 0) {
        FSDeleteObject(made);
        return tmfoErr;
    }
    *forkRefNum = number;
    if (newRef)
        *newRef = made;
    return noErr;
}

OSErr FSCloseFork(FSIORefNum forkRefNum)
{
    const std::lock_guard held(forksLock());
    return openForks().erase(forkRefNum) ? noErr : rfNumErr;
}

OSErr FSGetForkSize(FSIORefNum forkRefNum, std::int64_t* size)
{
    QFile* file = forkFile(forkRefNum);
    if (!file)
        return rfNumErr;
    *size = file->size();
    return noErr;
}

OSErr FSSetForkPosition(FSIORefNum forkRefNum, UInt16 positionMode, std::int64_t offset)
{
    QFile* file = forkFile(forkRefNum);
    return file ? seek(*file, positionMode, offset) : rfNumErr;
}

OSErr FSReadFork(FSIORefNum forkRefNum, UInt16 positionMode, std::int64_t offset, ByteCount request, void* buffer,
                 ByteCount* actualCount)
{
    if (actualCount)
        *actualCount = 0;
    QFile* file = forkFile(forkRefNum);
    if (!file)
        return rfNumErr;
    if (const OSErr err = seek(*file, positionMode, offset); err != noErr)
        return err;
    const qint64 got = file->read(static_cast<char*>(buffer), static_cast<qint64>(request));
    if (got < 0)
        return ioErr;
    if (actualCount)
        *actualCount = static_cast<ByteCount>(got);
    // A short read is still a read: asking for 100 bytes with 30 left fills 30, sets actualCount
    // to 30 and answers eofErr. Callers must look at the count before discarding the data.
    return static_cast<ByteCount>(got) < request ? eofErr : noErr;
}

OSErr FSWriteFork(FSIORefNum forkRefNum, UInt16 positionMode, std::int64_t offset, ByteCount request,
                  const void* buffer, ByteCount* actualCount)
{
    if (actualCount)
        *actualCount = 0;
    QFile* file = forkFile(forkRefNum);
    if (!file)
        return rfNumErr;
    // A fork opened with fsRdPerm alone ends here, before its position is moved.
    if (!file->isWritable())
        return permErr;
    if (const OSErr err = seek(*file, positionMode, offset); err != noErr)
        return err;
    const qint64 put = file->write(static_cast<const char*>(buffer), static_cast<qint64>(request));
    // The flush passes QFile's buffer to the system, so a full disk shows up in this call and not
    // unnoticed at closing.
    if (put < 0 || !file->flush())
        return ioErr;
    if (actualCount)
        *actualCount = static_cast<ByteCount>(put);
    return noErr;
}

// ---- Aliases -------------------------------------------------------------------

OSErr FSIsAliasFile(const FSRef& ref, bool* isAlias, bool* isFolder)
{
    // The catalog describes the link itself, so a link to a folder gives isAlias true and isFolder
    // false.
    FSCatalogInfo info;
    if (const OSErr err = FSGetCatalogInfo(ref, &info, nullptr, nullptr, nullptr); err != noErr)
        return err;
    if (isAlias)
        *isAlias = info.isAlias;
    if (isFolder)
        *isFolder = info.isFolder;
    return noErr;
}

OSErr FSResolveAliasFile(FSRef* ref, bool resolveChains, bool* targetIsFolder, bool* wasAliased)
{
    constexpr int kMaxLinks = 40;
    if (!ref || !FSRefExists(*ref))
        return fnfErr;
    QString path = ref->path;
    int hops = 0;
    for (QFileInfo fi(path); fi.isSymLink(); fi = QFileInfo(path)) {
        // Take a link a to a link b to a file. Without resolveChains the loop stops after one hop
        // and the reference becomes b; with it, two hops reach the file. The limit ends links that
        // point at each other.
        if (hops == kMaxLinks || (hops == 1 && !resolveChains))
            break;
        path = FSCleanPath(fi.symLinkTarget());
        ++hops;
    }
    const QFileInfo target(path);
    // exists follows links, so even a single hop onto a link that leads nowhere gives fnfErr.
    if (hops == kMaxLinks || !target.exists() || (resolveChains && target.isSymLink()))
        return fnfErr;
    ref->path = path;
    if (targetIsFolder)
        *targetIsFolder = target.isDir();
    if (wasAliased)
        *wasAliased = hops > 0;
    return noErr;
}

// ---- Catalog iteration -----------------------------------------------------------

OSErr FSGetFolderItems(const FSRef& folder, std::vector<FSRef>* items)
{
    const QFileInfo fi(folder.path);
    if (folder.isNull() || !fi.isDir())
        return dirNFErr;
    const QDir dir(folder.path);
    // Hidden brings in dot files; System brings in links that lead nowhere, which a walk must be
    // able to hand to visit.
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    items->clear();
    items->reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names)
        items->push_back(FSRef{childPath(folder, name)});
    return noErr;
}

bool FSVisitedFolders::enter(const FSRef& folder)
{
    // Built-in resources have no links; their paths are their identity.
    if (isResourcePath(folder.path))
        return resources_.insert(FSCleanPath(folder.path)).second;
    struct statx st {};
    if (folder.isNull() || !statItem(folder.path, &st, true))
        return false;
    // Node numbers are unique only within a device, so both form the key. Major 8, minor 1 become
    // 0x0000000800000001.
    const std::uint64_t device = (std::uint64_t(st.stx_dev_major) << 32) | st.stx_dev_minor;
    return nodes_.insert({device, st.stx_ino}).second;
}

namespace {

bool walk(const FSRef& folder, FSVisitedFolders& visited, const std::function<bool(const FSRef&)>& enterFolder,
          const std::function<bool(const FSRef&)>& visit)
{
    // A folder seen before, or one that cannot be examined, is skipped with true: false would stop
    // the whole walk.
    if (!visited.enter(folder))
        return true;
    std::vector<FSRef> items;
    if (FSGetFolderItems(folder, &items) != noErr)
        return true;
    // A copy, because resolving the link rewrites the reference.
    for (FSRef item : items) {
        bool isFolder = false;
        // The result is not needed: on failure the item still names the link and isFolder stays
        // false, so the link itself goes to visit.
        FSResolveAliasFile(&item, true, &isFolder, nullptr);
        // An entered folder is not passed to visit, while one that enterFolder refuses is. A false
        // from deeper down comes back through each level and ends the walk.
        const bool keepGoing = isFolder && enterFolder(item) ? walk(item, visited, enterFolder, visit) : visit(item);
        if (!keepGoing)
            return false;
    }
    return true;
}

} // namespace

bool FSWalkFolder(const FSRef& folder, const std::function<bool(const FSRef&)>& enterFolder,
                  const std::function<bool(const FSRef&)>& visit)
{
    // The starting folder is resolved too, but enterFolder is not asked about it. If it does not
    // exist, nothing is visited and the answer is true. The visited set belongs to this call, so a
    // later walk starts afresh.
    FSRef start = folder;
    FSResolveAliasFile(&start, true, nullptr, nullptr);
    FSVisitedFolders visited;
    return walk(start, visited, enterFolder, visit);
}
