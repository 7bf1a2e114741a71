/*
 * Makes, inspects and removes file system entries that cannot be read as ordinary files. The list
 * of names and expected reasons is built first, and the entries are then made from it by index, so
 * its order must match the calls.
 */
#include "support/specialfiles.h"

#include <QDir>
#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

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
    // Permissions go last, because the file could not be opened for writing without them.
    locked.setPermissions({});
    return files;
}

BoundSocket::BoundSocket(const QString& path) : descriptor_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must be shorter than sun_path, so that the zeroed address still ends it with a null
    // byte.
    if (descriptor_ < 0 || native.size() >= qsizetype(sizeof address.sun_path))
        return;
    std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
    bound_ = ::bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

BoundSocket::~BoundSocket()
{
    // Closing does not remove the socket's entry from the folder; it stays at the path.
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

mode_t fileType(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

void removeSpecialFile(const QString& path)
{
    // fileType does not follow links, so a link to a folder is removed as a link and the folder's
    // contents stay.
    if (fileType(path) == S_IFDIR)
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

} // namespace testsupport
