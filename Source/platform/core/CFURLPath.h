#pragma once
// URLs are QUrl. A file URL of a folder ends in "/"; a built-in resource (":/x")
// has the URL "qrc:/x". CFURL.h adds the file references.

#include <QString>
#include <QUrl>

QUrl CFURLCreateWithFileSystemPath(const QString& path, bool isDirectory);
// The local path, ":/x" for a resource URL; empty for other URLs.
QString CFURLCopyFileSystemPath(const QUrl& url);
