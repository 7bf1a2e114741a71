#include "platform/imageio/IntakeLimits.h"

#include "platform/core/FileContents.h"

#include <QImageReader>

#include <algorithm>
#include <limits>

namespace {

// Deflate packs 1-bit rows at about 1:1000, which a 32-bit working pixel
// multiplies by 32; no raster format we read can exceed this.
constexpr qint64 kMaxExpansion = 40000;
// Anything this small may come from any file.
constexpr qint64 kAlwaysAllowed = 16ll * 1024 * 1024;

} // namespace

qint64 ImageIntakePixelBytes(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return 0;
    // Two sides near 2^31 make more bytes than 64 bits hold; any such size is
    // beyond every limit.
    const qint64 pixels = static_cast<qint64>(size.width()) * static_cast<qint64>(size.height());
    return pixels > std::numeric_limits<qint64>::max() / 4 ? std::numeric_limits<qint64>::max() : pixels * 4;
}

qint64 ImageIntakeAllocationLimit()
{
    const int megabytes = QImageReader::allocationLimit();
    return (megabytes > 0 ? static_cast<qint64>(megabytes) : 2048ll) * 1024 * 1024;
}

bool ImageIntakeAllowed(QSize size, qint64 fileBytes, bool anyDensity)
{
    const qint64 bytes = ImageIntakePixelBytes(size);
    if (bytes <= 0 || bytes > ImageIntakeAllocationLimit())
        return false;
    return anyDensity || bytes <= std::max(kAlwaysAllowed, fileBytes * kMaxExpansion);
}

QString ImageIntakeOutOfMemory() { return QStringLiteral("The picture is too large for the memory available."); }

QString ImageIntakeReadFailure(const FileContents& read)
{
    return read.outOfMemory ? ImageIntakeOutOfMemory() : read.failure;
}

QString ImageIntakeTooManyScans()
{
    return QStringLiteral("The picture is stored in more than %1 scans, more than this program opens.")
        .arg(kImageIntakeMostScans);
}
