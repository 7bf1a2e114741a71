/*
 * Converts between file references and URLs by way of the path, giving a result only for an item
 * that exists.
 */
#include "platform/foundation/CFURL.h"

#include <QFileInfo>

QUrl CFURLCreateFromFSRef(const FSRef& ref)
{
    if (!FSRefExists(ref))
        return {};
    return CFURLCreateWithFileSystemPath(ref.path, QFileInfo(ref.path).isDir());
}

bool CFURLGetFSRef(const QUrl& url, FSRef* ref)
{
    const QString path = CFURLCopyFileSystemPath(url);
    return !path.isEmpty() && FSPathMakeRef(path, ref) == noErr;
}
