#pragma once
// Files, folders and bundle resources (part of the unit EasyFile).
//
// Names are full Unicode. A name handed to a creating procedure is first made
// into one valid name (FSSanitizeName: no "/", never "." or ".."); lookups and
// deletion refuse a name that is not valid. Files and folders are created
// exclusively: what is already there, a link included, is never reused or followed.
// A failed creation gives an invalid (null) reference.

#include "platform/carbon/AEDataModel.h"
#include "platform/carbon/Files.h"
#include "platform/carbon/Str255.h"
#include "platform/foundation/CFDate.h"
#include "platform/services/Launcher.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <array>
#include <cstdint>

// Items 1 to 4 are items[0] to items[3]; count says how many are stored.
struct fileListFSRef {
    SInt16 count = 0;
    std::array<FSRef, 4> items;
};

struct fileListFSS {
    SInt16 count = 0;
    std::array<FSSpec, 4> items;
};

// ---- Children, folders and files -----------------------------------------------

bool EASYFILE_GETFSWITHPARENTANDNAMEIFEXISTS(const FSRef& folder, const QString& name, FSRef& child);
// A null name gives false.
bool EASYFILE_GETFSWITHPARENTANDCFNAMEIFEXISTS(const FSRef& folder, const QString& name, FSRef& child);
FSRef EASYFILE_CREATENEWDIRECTORYWITHFSREFANDNAME(const FSRef& folder, const QString& name);
FSRef EASYFILE_CREATENEWFILEWITHFSREFANDCFNAME(const FSRef& folder, const QString& name);
// The first free name of base.ext, base-2.ext, base-3.ext, ... (an empty extension
// still gets the point). The base is shortened, between whole characters, so that
// the number and the extension always fit; the search gives up after
// kEasyFileMaxNumberedNames names. With openFork the new file is also left open
// for reading and writing there (the caller closes it), so that what is written
// reaches the very file that was made.
FSRef EASYFILE_CREATENEWFILEWITHFSREFANDNAMEBASE(const FSRef& folder, const QString& base, const QString& extension,
                                                 FSIORefNum* openFork = nullptr);
// The same; a null base creates nothing.
FSRef EASYFILE_CREATENEWFILEWITHFSREFANDCFNAMEBASE(const FSRef& folder, const QString& base, const QString& extension);
inline constexpr int kEasyFileMaxNumberedNames = 10000;
// Deletes the folder's item of that name (a link, not what it points to; a
// folder only when empty); a null name or a missing item gives false.
bool EASYFILE_DELETEFILEWITHFSREFANDCFNAME(const FSRef& folder, const QString& name);

// The folder of that name in the user's support area, made when missing. False,
// leaving the argument as it was, for an empty name or when it cannot be found or made.
bool EASYFILE_GETMYAPPSUPPORTFOLDERINUSERDOMAIN(FSRef& folder, const QString& name);
// The same in the shared domain (see platform/carbon/Folders.h), which must exist
// and be readable.
bool EASYFILE_GETMYAPPSUPPORTFOLDERINSHAREDDOMAIN(FSRef& folder, const QString& name);

// True when no file is there yet (the folder is not examined) or the file can be
// opened for writing; otherwise reason, when asked, says why not in the system's
// words (empty for an empty URL).
bool EASYFILE_CANCREATEORWRITETOURL(const QUrl& url, QString* reason = nullptr);
bool EASYFILE_CANCREATEORWRITETOFSREF(const FSRef& ref, QString* reason = nullptr);

SInt16 EASYFILE_AEDESCLISTTOFILELISTFSREF(const AEDescList& list, fileListFSRef& files);
SInt16 EASYFILE_AEDESCLISTTOFILELISTFSS(const AEDescList& list, fileListFSS& files);

// ---- Applications, URLs and the bundle ------------------------------------------

// The program that opens a document or URL may fail after the call returned:
// `failed` is told then (Launcher.h).
//
// A missing application shows "Unable to locate Application" naming it by
// applicationName and answers 0.
OSStatus EASYFILE_OPENDOCUMENTINAPPBYBUNDLEID(const FSRef& document, const QString& bundleIdentifier,
                                              const QString& applicationName, const LaunchFailed& failed);
// Without an application the document opens in its default one.
OSStatus EASYFILE_OPENDOCUMENTINSPECIFICAPP(const FSRef& document, const FSRef* application,
                                            const LaunchFailed& failed);
// Texts that form no URL open nothing, silently. Without `failed`, a browser
// that cannot open the page is told in an alert that gives its address.
void EASYFILE_LAUNCHURL(const QString& text);
void EASYFILE_LAUNCHURLFROMCFSTRING(const QString& text);
void EASYFILE_LAUNCHURLFROMCFURL(const QUrl& url);
void EASYFILE_LAUNCHURLFROMCFURL(const QUrl& url, const LaunchFailed& failed);
// An empty sub-folder means the resources themselves (see CFBundleCopyResourceURL).
void EASYFILE_LAUNCHFILEFROMBUNDLE(const QString& name, const QString& extension, const QString& subFolder,
                                   const LaunchFailed& failed);
QUrl EASYFILE_GETURLFORFILEINBUNDLE(const QString& name, const QString& extension, const QString& subFolder);
QUrl EASYFILE_GETCFURLFORFILEINBUNDLE(const QString& name, const QString& extension);
// The resource's bytes; null for a missing or empty resource.
QByteArray EASYFILE_GETFILEFROMBUNDLEASPTR(const QString& name, const QString& extension, const QString& subFolder);
QByteArray EASYFILE_GETFILEFROMBUNDLEASCFDATA(const QString& name, const QString& extension, const QString& subFolder);
QString EASYFILE_GETAPPBUNDLEIDENTIFIER();

// ---- Older file operations (data fork only) ----------------------------------------

// An invalid reference first shows an alert; both open for reading, at the start.
OSErr EASYFILE_PSPPASCALOPENFILEREADONLY(FSIORefNum& fork, const FSRef& ref);
OSErr EASYFILE_PSPPASCALOPENFILE(FSIORefNum& fork, const FSRef& ref);
// Opens for reading and writing at the start, without shortening the file.
OSErr EASYFILE_PSPREWRITE(FSIORefNum& fork, const FSRef& ref, SInt32 unused1, SInt32 unused2);
void EASYFILE_FILEWRITE(FSIORefNum fork, const Str255& text);
// The text and a carriage return, which replaces the last byte of a 255-byte text.
void EASYFILE_FILEWRITELN(FSIORefNum fork, const Str255& text);
// The current folder's name and ":".
QString EASYFILE_GETAPPDIRNAME();
// The names from the root down to the folder, each followed by the separator;
// the root's name is empty, so "/" gives a POSIX path ("/home/me/").
QString EASYFILE_GETFULLPATH(SInt32 folderNumber, SInt16 volume, char separator);
// 0 for an invalid reference.
CFAbsoluteTime EASYFILE_GETFILECREATIONDATE(const FSRef& ref);
CFAbsoluteTime EASYFILE_GETFILEMODIFICATIONDATE(const FSRef& ref);
FSRef EASYFILE_GETFILEPARENT(const FSRef& ref);
std::uint64_t EASYFILE_GETFILESIZE(const FSRef& ref);
