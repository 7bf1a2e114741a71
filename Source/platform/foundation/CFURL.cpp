#include "platform/foundation/CFURL.h"

#include <QFileInfo>

namespace {

const QString kResourceScheme = QStringLiteral("qrc");

} // namespace

QUrl CFURLCreateWithFileSystemPath(const QString& path, bool isDirectory)
{
    if (path.isEmpty())
        return {};
    QString clean = FSCleanPath(path);
    if (isDirectory && !clean.endsWith(QLatin1Char('/')))
        clean += QLatin1Char('/');
    if (clean.startsWith(QLatin1Char(':'))) {
        QUrl url;
        url.setScheme(kResourceScheme);
        url.setPath(clean.mid(1));
        return url;
    }
    return QUrl::fromLocalFile(clean);
}

QUrl CFURLCreateFromFSRef(const FSRef& ref)
{
    if (!FSRefExists(ref))
        return {};
    return CFURLCreateWithFileSystemPath(ref.path, QFileInfo(ref.path).isDir());
}

QString CFURLCopyFileSystemPath(const QUrl& url)
{
    if (url.scheme() == kResourceScheme)
        return url.path().isEmpty() ? QString() : QLatin1Char(':') + url.path();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

bool CFURLGetFSRef(const QUrl& url, FSRef* ref)
{
    const QString path = CFURLCopyFileSystemPath(url);
    return !path.isEmpty() && FSPathMakeRef(path, ref) == noErr;
}
