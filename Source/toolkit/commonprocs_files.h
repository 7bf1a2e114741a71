#pragma once
// File references, URLs, paths and aliases (part of the unit commonprocs).
//
// Names and paths are QStrings in full Unicode: a name outside Mac OS Roman or a
// path longer than 255 bytes keeps all of itself. A null QString or an empty URL
// stands for the platform's nil.

#include "platform/carbon/AEDataModel.h"
#include "platform/carbon/Files.h"
#include "platform/foundation/CFDate.h"

#include <QString>
#include <QUrl>

// A URL from the text as a URL string; empty when the text is no valid URL.
QUrl COMMONPROCS_STR255TOCFURL(const QString& text);
QUrl COMMONPROCS_PSTRING2URL(const QString& text);
QUrl COMMONPROCS_PATH2URL(const QString& path, bool isFolder);
// The URL's text; empty for an empty URL.
QString COMMONPROCS_URL2STR255(const QUrl& url);

// Empty for a reference that names no item.
QUrl COMMONPROCS_FSREF2CFURL(const FSRef& ref);
// An invalid (null) reference for an empty URL or when no item is there.
FSRef COMMONPROCS_CFURL2FSREF(const QUrl& url);
// The path part of the item's URL, escaped as in the URL (a folder's ends in
// "/"); null when there is none.
QString COMMONPROCS_FSREF2CFSTRING(const FSRef& ref);
// The same text; empty when there is none.
QString COMMONPROCS_FSREF2STR255(const FSRef& ref);
// The item's path; empty for an invalid reference.
QString COMMONPROCS_FSREF2PATH(const FSRef& ref);
// An invalid reference when no item is at the path.
FSRef COMMONPROCS_PATH2FSREF(const QString& path);

// Both leave the result as it was when the conversion fails.
void COMMONPROCS_FSREF2FSSPEC(const FSRef& ref, FSSpec& spec);
void COMMONPROCS_FSSPEC2FSREF(const FSSpec& spec, FSRef& ref);
// The text of the item's file URL; empty when the folder does not exist.
QString COMMONPROCS_FSSPEC2CFSTRING(const FSSpec& spec);

// The item's name; empty for an invalid reference.
QString COMMONPROCS_GETNAMEFROMFSREF(const FSRef& ref);
// The same; null for an invalid reference.
QString COMMONPROCS_GETCFNAMEFROMFSREF(const FSRef& ref);

// A folder; an application folder only when packagesAreFolders.
bool COMMONPROCS_ISFILEAFOLDER(const FSRef& ref, bool packagesAreFolders);
bool COMMONPROCS_ISFILEANAPPLICATION(const FSRef& ref);
bool COMMONPROCS_ISFILEABUNDLE(const FSRef& ref);
bool COMMONPROCS_FSREFISVALID(const FSRef& ref);
bool COMMONPROCS_VERIFYURL(const QUrl& url);

// Follows a link, and links to links, to the item; unchanged when the item is no
// link or the link leads nowhere.
void COMMONPROCS_RESOLVEIFALIASFSREF(FSRef& ref);
void COMMONPROCS_RESOLVEIFALIASFSSPEC(FSSpec& spec);

FSRef COMMONPROCS_GETMYBUNDLEFSREF();
// The content modification date; 0, after an alert, when it cannot be read.
CFAbsoluteTime COMMONPROCS_GETFSREFLASTMODDATE(const FSRef& ref);
// Writes the 57-byte placeholder text to the URL (atomically); true when written.
bool COMMONPROCS_CREATEEMPTYFILE(const QUrl& url);

// A "furl" descriptor of the URL's encoded bytes, stored in desc and returned.
AEDesc COMMONPROCS_FURLDESCFROMCFURL(AEDesc& desc, const QUrl& url);
// Empty for a descriptor of another type or whose bytes are no URL.
QUrl COMMONPROCS_FURLDESCTOCFURL(const AEDesc& desc);
