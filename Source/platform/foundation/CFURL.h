#pragma once
// URLs are QUrl. A file URL of a folder ends in "/"; a built-in resource (":/x")
// has the URL "qrc:/x".

#include "platform/carbon/Files.h"

#include <QString>
#include <QUrl>

// An empty URL for a reference that names no item.
QUrl CFURLCreateFromFSRef(const FSRef& ref);
// False, leaving the reference as it was, when the URL is no file or resource
// URL or no item is there.
bool CFURLGetFSRef(const QUrl& url, FSRef* ref);
QUrl CFURLCreateWithFileSystemPath(const QString& path, bool isDirectory);
// The local path, ":/x" for a resource URL; empty for other URLs.
QString CFURLCopyFileSystemPath(const QUrl& url);
