/*
 * Converts between paths and QUrls, giving built-in resources a scheme of their own so that the
 * way back can tell them from files.
 */
#include "platform/core/CFURLPath.h"

#include <QDir>

namespace {

const QString kResourceScheme = QStringLiteral("qrc");

bool isResourcePath(const QString& path) { return path.startsWith(QLatin1String(":/")) || path == QLatin1String(":"); }

} // namespace

QUrl CFURLCreateWithFileSystemPath(const QString& path, bool isDirectory)
{
    if (path.isEmpty())
        return {};
    // cleanPath drops a trailing slash, so a folder's is added afterwards. Only paths outside the
    // resources are resolved against the current directory.
    QString clean = QDir::cleanPath(isResourcePath(path) ? path : QDir::current().absoluteFilePath(path));
    if (isDirectory && !clean.endsWith(QLatin1Char('/')))
        clean += QLatin1Char('/');
    if (clean.startsWith(QLatin1Char(':'))) {
        QUrl url;
        url.setScheme(kResourceScheme);
        // ":/a/b" loses its colon here and becomes "qrc:/a/b".
        url.setPath(clean.mid(1));
        return url;
    }
    return QUrl::fromLocalFile(clean);
}

QString CFURLCopyFileSystemPath(const QUrl& url)
{
    if (url.scheme() == kResourceScheme)
        return url.path().isEmpty() ? QString() : QLatin1Char(':') + url.path();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}
