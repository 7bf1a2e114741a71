/*
 * Reads a whole file into memory up to a byte limit, or gives a sentence saying why not. Paths
 * under ":/" are read through QFile; others are opened with system calls, then checked for type
 * and size on the open descriptor before reading. The last field of the result is true only when
 * the limit was the reason. notRegularFileReason applies the same type test to a path without
 * opening it.
 */
#include "platform/foundation/FileContents.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns the descriptor so that each early return closes it; copying is barred because two owners
// would close it twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

FileContents failed(const QString& reason)
{
    return {{}, reason, false};
}

FileContents tooLarge(qint64 maxBytes)
{
    return {{}, QStringLiteral("It is larger than %1, the most this program reads.")
                    .arg(QLocale::system().formattedDataSize(maxBytes)), true};
}

// Empty for a regular file.
QString reasonForType(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("It is a folder.");
    if (!S_ISREG(mode))
        return QStringLiteral("It is not a regular file but a device, a pipe or a socket.");
    return {};
}

FileContents failedWithErrno(int error)
{
    switch (error) {
    case ENOENT: return failed(QStringLiteral("The file does not exist."));
    case EACCES:
    case EPERM: return failed(QStringLiteral("You do not have permission to read it."));
    case EISDIR: return failed(reasonForType(S_IFDIR));
    // The pipe type merely selects the sentence shared by devices, pipes and sockets.
    case ENXIO: return failed(reasonForType(S_IFIFO));
    case ELOOP: return failed(QStringLiteral("It is a link that leads round in a circle."));
    default: return failed(QStringLiteral("It could not be read: %1.").arg(QString::fromLocal8Bit(std::strerror(error))));
    }
}

FileContents readResource(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("The file does not exist."));
    if (file.size() > maxBytes)
        return tooLarge(maxBytes);
    return {file.readAll(), {}, false};
}

} // namespace

FileContents readFileContents(const QString& path, qint64 maxBytes)
{
    if (path.startsWith(QLatin1String(":/")))
        return readResource(path, maxBytes);
    // Opening a pipe for reading waits for a writer unless it does not block;
    // what was opened is then checked, not what the name was before.
    const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        return failedWithErrno(errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return failedWithErrno(errno);
    if (const QString reason = reasonForType(status.st_mode); !reason.isEmpty())
        return failed(reason);
    if (status.st_size > maxBytes)
        return tooLarge(maxBytes);

    // The spare byte lets a file of unchanged size reach its end, a read of 0, without enlarging
    // the buffer.
    QByteArray data(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == data.size()) {
            // The file grew after it was measured.
            if (filled > maxBytes)
                return tooLarge(maxBytes);
            // Growth stops one byte past the limit, enough to prove the file too large. With a
            // limit of 100 and a measured size of 60, the buffer goes from 61 to 101 bytes.
            data.resize(qsizetype(std::min<qint64>(maxBytes + 1, qint64(data.size()) * 2)));
        }
        const ssize_t got = ::read(file.get(), data.data() + filled, size_t(data.size() - filled));
        if (got == 0)
            break;
        if (got < 0) {
            // A signal interrupted the call before it read anything, so it is simply repeated.
            if (errno == EINTR)
                continue;
            return failedWithErrno(errno);
        }
        filled += got;
    }
    if (filled > maxBytes)
        return tooLarge(maxBytes);
    data.truncate(filled);
    return {std::move(data), {}, false};
}

QString notRegularFileReason(const QString& path)
{
    struct stat status {};
    // A path that cannot be examined, such as a missing one, gives the same empty answer as a
    // regular file. Links are followed, so a link to a folder counts as a folder.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return reasonForType(status.st_mode);
}
