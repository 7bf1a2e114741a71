// Any bytes as a JPEG through the decode on all cores, with its thresholds
// lowered so that small files reach the split of the scan, its bands and their
// assembly: where both decodes give a picture, the bands' must be the one the
// decode on one core gives, whole and handed out a band at a time.

#include "platform/imageio/ImageDecoder.h"

#include <QGuiApplication>
#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

namespace {

// As the image target: the parsers' time, not the filling of huge bitmaps.
constexpr qint64 kMaxPixels = qint64(1) << 20;

// What a read gives, or none where the decoder refuses the picture or its
// memory, as the image source takes those.
template <typename Read>
auto unlessRefused(Read&& read) -> decltype(read())
{
    try {
        return read();
    } catch (const ImageDecodeRefused&) {
    } catch (const std::bad_alloc&) {
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    QImageReader::setAllocationLimit(int(kMaxPixels * 4 >> 20));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    const JpegSplitLimits whole{std::numeric_limits<qsizetype>::max()};
    // Chunks of 16 bytes to 1 KB, bands of one row of units and up.
    const JpegSplitLimits cut{0, qsizetype(16) << (size % 7), 1 + int(size % 3)};
    const auto oneCore = JpegDecoderCreate(file, whole);
    const auto allCores = JpegDecoderCreate(file, cut);
    if (!oneCore || !allCores)
        return 0;
    const QSize pictureSize = oneCore->header()->size;
    if (qint64(pictureSize.width()) * pictureSize.height() > kMaxPixels)
        return 0;
    const QImage expected = unlessRefused([&] { return oneCore->read(); });
    const QImage split = unlessRefused([&] { return allCores->read(); });
    if (!expected.isNull() && !split.isNull() && split != expected)
        std::abort();
    QImage stitched;
    std::mutex putting;
    const bool inBands = unlessRefused([&] {
        return allCores->readBandsAtOnce([&](QImage rows, int firstRow) {
            const std::lock_guard lock(putting);
            if (stitched.isNull())
                stitched = QImage(pictureSize, rows.format());
            for (int y = 0; y < rows.height(); ++y)
                std::memcpy(stitched.scanLine(firstRow + y), rows.constScanLine(y), std::size_t(rows.bytesPerLine()));
            return true;
        });
    });
    if (inBands && !expected.isNull() && stitched != expected)
        std::abort();
    return 0;
}
