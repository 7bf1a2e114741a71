#pragma once
// The file manager over the local file system.
//
// A reference (FSRef) is the absolute, clean path of an item; it is valid while
// an item exists there (a link counts as an item of its own, whatever it points
// to). A path beginning with ":/" names one of the application's built-in
// resources, which can be read but not changed.
//
// Names are full Unicode and name exactly one item of a folder: an empty name,
// ".", "..", or a name holding "/" or NUL is refused with bdNamErr.
// New files and folders are made exclusively: an item already there, a link
// included, gives dupFNErr and is never followed.

#include "platform/core/MacTypes.h"
#include "platform/foundation/CFDate.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

struct FSRef {
    QString path;
    bool isNull() const { return path.isEmpty(); }
    friend bool operator==(const FSRef&, const FSRef&) = default;
};

// The older file specification: a folder and a name in it; the item need not exist.
struct FSSpec {
    QString parent;
    QString name;
    friend bool operator==(const FSSpec&, const FSSpec&) = default;
};

using FSIORefNum = SInt16;
using ByteCount = std::uint64_t;

inline constexpr OSErr ioErr = -36;
inline constexpr OSErr bdNamErr = -37;
inline constexpr OSErr eofErr = -39;
inline constexpr OSErr posErr = -40;
inline constexpr OSErr tmfoErr = -42;
inline constexpr OSErr fnfErr = -43;
inline constexpr OSErr fLckdErr = -45;
inline constexpr OSErr fBsyErr = -47;
inline constexpr OSErr dupFNErr = -48;
inline constexpr OSErr rfNumErr = -51;
inline constexpr OSErr permErr = -54;
inline constexpr OSErr dirNFErr = -120;
inline constexpr OSErr notAFileErr = -1302;

// The root folder's number, as the older interfaces count folders.
inline constexpr UInt32 fsRtDirID = 2;

struct FSCatalogInfo {
    bool isFolder = false;
    bool isAlias = false;
    std::uint64_t dataLogicalSize = 0;
    // The platform's creation date where the file system keeps one, else the
    // content modification date.
    CFAbsoluteTime createDate = 0;
    CFAbsoluteTime contentModDate = 0;
    // Folder numbers are handed out by this process, the root folder first as
    // fsRtDirID; files have none (0).
    UInt32 nodeID = 0;
    UInt32 parentDirID = 0;
};

bool FSIsValidName(const QString& name);
// A name from a document or from outside made into a valid one: "/" becomes
// "-", NUL is dropped, and "", "." and ".." get a leading "_".
QString FSSanitizeName(const QString& name);
// Longest name the file system takes, in bytes of UTF-8.
inline constexpr int kFSMaxNameBytes = 255;

// An absolute, clean path: relative paths are taken from the current folder.
QString FSCleanPath(const QString& path);

// fnfErr when no item is at the path; the reference is set only on success.
OSErr FSPathMakeRef(const QString& path, FSRef* ref, bool* isDirectory = nullptr);
// The item of that name in the folder, when there is one.
OSErr FSMakeFSRefUnicode(const FSRef& parent, const QString& name, FSRef* ref);
// Describes the item itself (a link is not followed). Any out argument may be null;
// the root has no parent (the parent out argument is then left as it was).
OSErr FSGetCatalogInfo(const FSRef& ref, FSCatalogInfo* info, QString* name, FSSpec* spec, FSRef* parent);
bool FSRefExists(const FSRef& ref);

OSErr FSCreateFileUnicode(const FSRef& parent, const QString& name, FSRef* newRef);
OSErr FSCreateDirectoryUnicode(const FSRef& parent, const QString& name, FSRef* newRef);
// A file, a link (not what it points to) or an empty folder.
OSErr FSDeleteObject(const FSRef& ref);

OSErr FSpMakeFSRef(const FSSpec& spec, FSRef* ref);

// The folder of that number (see FSCatalogInfo); one volume holds everything,
// so the volume number is not examined.
OSErr FSResolveNodeID(SInt16 volume, UInt32 nodeID, FSRef* ref);

// ---- Data forks --------------------------------------------------------------
// A file's bytes, opened by number. A file with no write permission bit at all
// counts as locked: opening it for writing gives fLckdErr, also for the superuser.

inline constexpr SInt8 fsRdPerm = 1;
inline constexpr SInt8 fsWrPerm = 2;
inline constexpr SInt8 fsRdWrPerm = 3;

inline constexpr UInt16 fsAtMark = 0;
inline constexpr UInt16 fsFromStart = 1;
inline constexpr UInt16 fsFromLEOF = 2;
inline constexpr UInt16 fsFromMark = 3;

// reason, when asked, says why the fork could not be opened, in the system's
// words ("Read-only file system"); a locked file is "Permission denied".
OSErr FSOpenFork(const FSRef& ref, SInt8 permissions, FSIORefNum* forkRefNum, QString* reason = nullptr);
// Creates the file exclusively (as FSCreateFileUnicode) and opens it for reading
// and writing in the same step, so that what is written reaches the file made.
OSErr FSCreateFileAndOpenForkUnicode(const FSRef& parent, const QString& name, FSIORefNum* forkRefNum, FSRef* newRef);
OSErr FSCloseFork(FSIORefNum forkRefNum);
OSErr FSGetForkSize(FSIORefNum forkRefNum, std::int64_t* size);
OSErr FSSetForkPosition(FSIORefNum forkRefNum, UInt16 positionMode, std::int64_t offset);
OSErr FSReadFork(FSIORefNum forkRefNum, UInt16 positionMode, std::int64_t offset, ByteCount request, void* buffer,
                 ByteCount* actualCount);
OSErr FSWriteFork(FSIORefNum forkRefNum, UInt16 positionMode, std::int64_t offset, ByteCount request,
                  const void* buffer, ByteCount* actualCount);

// ---- Aliases -----------------------------------------------------------------
// Aliases are symbolic links.

OSErr FSIsAliasFile(const FSRef& ref, bool* isAlias, bool* isFolder);
// Follows the link (and, with resolveChains, links to links, up to 40 of them)
// to an existing item; the reference is changed only on success.
OSErr FSResolveAliasFile(FSRef* ref, bool resolveChains, bool* targetIsFolder, bool* wasAliased);

// ---- Catalog iteration ---------------------------------------------------------

// The items of a folder, not descending, in name order.
OSErr FSGetFolderItems(const FSRef& folder, std::vector<FSRef>* items);

// The folders a walk has entered, by device and node, so that a walk through
// links enters every folder once and cannot loop.
class FSVisitedFolders {
public:
    // True the first time the (resolved) folder is seen.
    bool enter(const FSRef& folder);

private:
    std::set<std::pair<std::uint64_t, std::uint64_t>> nodes_;
    std::set<QString> resources_;
};

// Walks everything below a folder, depth first in name order, as the folder
// searches want it: a link is resolved first; a folder is entered when
// enterFolder answers true for it, and only the first time it is met
// (FSVisitedFolders), so links cannot make the walk loop; every other item,
// including a link that leads nowhere, goes to visit, which answers false to
// stop the walk. Answers false when stopped.
bool FSWalkFolder(const FSRef& folder, const std::function<bool(const FSRef&)>& enterFolder,
                  const std::function<bool(const FSRef&)>& visit);
