/*
 * Reads files and built-in resources, whole or in stages, under a size cap, and returns either the
 * bytes or a sentence saying why there are none. The OpenedFile constructor opens and checks the
 * source once and keeps the outcome; readOn then extends the bytes a caller already has, and
 * readFileContents does both in one go. Resources are loaded at opening, regular files only as
 * they are read.
 */
#include "platform/core/FileContents.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

FileContents failed(const QString& reason) { return {{}, reason, false}; }

FileContents outOfMemory() { return {{}, QStringLiteral("There is not enough memory to read it."), false, true}; }

// One hook for the whole program; while it is empty, nothing is refused.
FileMemoryRefusal& installedRefusal()
{
    static FileMemoryRefusal refusal;
    return refusal;
}

// Room in data for bytes in all; false where the memory cannot be had.
bool madeRoom(QByteArray& data, qint64 bytes)
{
    // A shared array is copied when it is written to, so enough capacity alone does not mean that
    // no memory will be needed.
    if (bytes <= data.capacity() && data.isDetached())
        return true;
    if (const FileMemoryRefusal& refusal = installedRefusal(); refusal && refusal(bytes))
        return false;
    // Reserving here keeps the caller's next resize within the capacity, so a failed allocation
    // shows at this point and becomes an answer instead of an exception.
    try {
        data.reserve(qsizetype(bytes));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

FileContents largerThan(qint64 maxBytes)
{
    return {{},
            QStringLiteral("It is larger than %1, the most this program reads.")
                .arg(QLocale::system().formattedDataSize(maxBytes)),
            true};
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
    // The sentence is the same for every type but folders and regular files, so a pipe's mode
    // serves.
    case ENXIO: return failed(reasonForType(S_IFIFO));
    case ELOOP: return failed(QStringLiteral("It is a link that leads round in a circle."));
    default:
        return failed(QStringLiteral("It could not be read: %1.").arg(QString::fromLocal8Bit(std::strerror(error))));
    }
}

// The resource's bytes, or why there are none.
FileContents readResource(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("The file does not exist."));
    if (file.size() > maxBytes)
        return largerThan(maxBytes);
    return {file.readAll(), {}, false};
}

// Opens path when it is a regular file within the cap: its descriptor and
// size, or why not.
FileContents openRegularFile(const QString& path, qint64 maxBytes, int& descriptor, qint64& size)
{
    // Opening a pipe for reading waits for a writer unless it does not block;
    // what was opened is then checked, not what the name was before.
    descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return failedWithErrno(errno);
    // From here on a failure leaves the descriptor open in the caller's variable; OpenedFile's
    // destructor closes it.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return failedWithErrno(errno);
    if (const QString reason = reasonForType(status.st_mode); !reason.isEmpty())
        return failed(reason);
    if (status.st_size > maxBytes)
        return largerThan(maxBytes);
    size = status.st_size;
    return {};
}

} // namespace

FileContents readFileContents(const QString& path, qint64 maxBytes) { return OpenedFile(path, maxBytes).readOn({}); }

OpenedFile::OpenedFile(const QString& path, qint64 maxBytes) : maxBytes_(maxBytes)
{
    FileContents opened;
    if (path.startsWith(QLatin1String(":/"))) {
        opened = readResource(path, maxBytes);
        resource_ = std::move(opened.data);
        size_ = resource_.size();
    } else {
        opened = openRegularFile(path, maxBytes, descriptor_, size_);
    }
    failure_ = std::move(opened.failure);
    tooLarge_ = opened.tooLarge;
}

OpenedFile::~OpenedFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

// Leaves -1 behind, so that only the new object closes the descriptor.
OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), resource_(std::move(other.resource_)), size_(other.size_),
      maxBytes_(other.maxBytes_), failure_(std::move(other.failure_)), tooLarge_(other.tooLarge_)
{}

OpenedFile& OpenedFile::operator=(OpenedFile&& other) noexcept
{
    // The old descriptor passes to other, whose destructor closes it.
    std::swap(descriptor_, other.descriptor_);
    std::swap(resource_, other.resource_);
    std::swap(size_, other.size_);
    std::swap(maxBytes_, other.maxBytes_);
    std::swap(failure_, other.failure_);
    std::swap(tooLarge_, other.tooLarge_);
    return *this;
}

// data must hold the source's first bytes, as an earlier call returned them: its size is the
// offset where reading goes on. A negative end means up to the cap. Moving data in keeps it
// unshared and saves a copy.
FileContents OpenedFile::readOn(QByteArray data, qint64 end, Room room) const
{
    if (!ok())
        return {{}, failure_, tooLarge_};
    // One byte past the cap shows a file that grew beyond it.
    const qint64 most = end < 0 ? maxBytes_ + 1 : std::min(end, maxBytes_ + 1);
    qsizetype filled = data.size();
    if (descriptor_ < 0) {
        // Held at 0 or more because mid() takes a negative length as everything to the end.
        data.append(resource_.mid(filled, qsizetype(std::max<qint64>(0, most - filled))));
        return {std::move(data), {}, false};
    }
    // Room for what is read, as far as the size measured and one byte more,
    // to see whether it grew.
    const qint64 wanted = room == Room::ForTheWholeFile ? std::min(maxBytes_, size_) + 1 : std::min(most, size_ + 1);
    // ForTheWholeFile reserves for the measured size even when end stops earlier, so later calls
    // can continue in the same memory.
    if (!madeRoom(data, std::max<qint64>(filled, wanted)))
        return outOfMemory();
    // With no end given, a file of 500 bytes gets 501: one read fills 500, the next returns 0, and
    // the loop ends without growing.
    data.resize(qsizetype(std::max<qint64>(filled, std::min(most, size_ + 1))));
    for (;;) {
        if (filled == data.size()) {
            if (filled >= most)
                break;
            // Reached when there is more to read than was measured: 501 full bytes grow to 1002,
            // or to most if that is less.
            const qint64 grown = std::min<qint64>(most, qint64(data.size()) * 2);
            if (!madeRoom(data, grown))
                return outOfMemory();
            data.resize(qsizetype(grown));
        }
        // pread takes its own offset and leaves the descriptor's position alone, so one call does
        // not disturb the next.
        const ssize_t got = ::pread(descriptor_, data.data() + filled, size_t(data.size() - filled), off_t(filled));
        if (got == 0)
            break;
        if (got < 0) {
            // A signal came before any byte was read, so the same read is tried again.
            if (errno == EINTR)
                continue;
            return failedWithErrno(errno);
        }
        filled += got;
    }
    // With a cap of 1000, most can reach 1001: that many bytes show the file is too large, while
    // exactly 1000 pass.
    if (filled > maxBytes_)
        return largerThan(maxBytes_);
    data.truncate(filled);
    return {std::move(data), {}, false};
}

QString notRegularFileReason(const QString& path)
{
    struct stat status {};
    // The empty answer also covers a path that cannot be examined, so it does not prove a regular
    // file.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return reasonForType(status.st_mode);
}

FileMemoryRefusal installFileMemoryRefusal(FileMemoryRefusal refusal)
{
    // Returns the former hook, so that a caller can put it back.
    return std::exchange(installedRefusal(), std::move(refusal));
}
