/*
 * A resource lookup joins name and extension, refuses names and sub-folder parts that
 * FSIsValidName rejects, and probes the built-in tree under ":/" with findIn. The first hit
 * becomes a URL, and a miss gives an empty one. The remaining functions return a fixed identifier
 * and the program's folder.
 */
#include "platform/foundation/CFBundle.h"

#include "platform/foundation/CFURL.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kResourceRoot = QStringLiteral(":/");

bool isSafeRelativePath(const QString& path)
{
    // Empty parts are dropped, so an empty sub-folder passes and "a//b" is checked as "a" and "b".
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::all_of(parts.begin(), parts.end(), [](const QString& part) { return FSIsValidName(part); });
}

QString findIn(const QString& folder, const QString& fileName, bool foldersToo)
{
    const QString path = QDir(folder).filePath(fileName);
    const QFileInfo fi(path);
    return fi.exists() && (foldersToo || !fi.isDir()) ? path : QString();
}

} // namespace

QUrl CFBundleCopyResourceURL(const QString& name, const QString& extension, const QString& subFolder)
{
    const QString fileName = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    if (!FSIsValidName(fileName) || !isSafeRelativePath(subFolder))
        return {};
    const bool foldersToo = extension.isEmpty();
    QString found;
    if (!subFolder.isEmpty()) {
        found = findIn(kResourceRoot + subFolder, fileName, foldersToo);
    } else {
        found = findIn(kResourceRoot, fileName, foldersToo);
        // Sorting by name settles which of two equally named resources in different folders is
        // found; the loop does not run when the top level already had a match.
        const QStringList folders = QDir(kResourceRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (auto it = folders.begin(); found.isEmpty() && it != folders.end(); ++it)
            found = findIn(kResourceRoot + *it, fileName, foldersToo);
    }
    return found.isEmpty() ? QUrl() : CFURLCreateWithFileSystemPath(found, QFileInfo(found).isDir());
}

QString CFBundleGetIdentifier() { return QStringLiteral("com.qor.lumavista"); }

FSRef CFBundleGetBundleFSRef() { return FSRef{FSCleanPath(QCoreApplication::applicationDirPath())}; }
