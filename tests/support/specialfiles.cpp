#include "support/specialfiles.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace testsupport {

std::vector<SpecialFile> makeSpecialFiles(const QString& folder, const QString& suffix)
{
    const QString notRegular = QStringLiteral("It is not a regular file but a device, a pipe or a socket.");
    const std::vector<SpecialFile> files = {
        {QStringLiteral("pipe.") + suffix, notRegular},
        {QStringLiteral("zero.") + suffix, notRegular},
        {QStringLiteral("folder.") + suffix, QStringLiteral("It is a folder.")},
        {QStringLiteral("locked.") + suffix, QStringLiteral("You do not have permission to read it.")},
    };
    const QDir dir(folder);
    ::mkfifo(QFile::encodeName(dir.filePath(files[0].name)).constData(), 0600);
    QFile::link(QStringLiteral("/dev/zero"), dir.filePath(files[1].name));
    dir.mkdir(files[2].name);
    QFile locked(dir.filePath(files[3].name));
    if (locked.open(QIODevice::WriteOnly))
        locked.write("secret");
    locked.close();
    locked.setPermissions({});
    return files;
}

} // namespace testsupport
