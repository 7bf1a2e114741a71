#include "platform/quartz/NearestTurn.h"

#include "platform/quartz/PixelRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Source positions in 1/65536 pixels.
constexpr double kOne = 65536;

struct TurnedRows {
    const uchar* from;
    qsizetype fromStride;
    std::uint64_t width, height; // the source's, in 1/65536 pixels
    std::int64_t stepX, stepY;   // a step right in the target, in the source

    bool inside(std::int64_t x, std::int64_t y) const { return std::uint64_t(x) < width && std::uint64_t(y) < height; }

    // Pixels [left, right) of a target row, from the source position of the
    // first. The source covers one run of them (a line crosses a rectangle
    // once): the ends outside are cleared, and the run between needs no checks.
    void row(QRgb* to, int left, int right, std::int64_t fromX, std::int64_t fromY) const
    {
        for (; left < right && !inside(fromX, fromY); ++left, fromX += stepX, fromY += stepY)
            to[left] = 0;
        std::int64_t lastX = fromX + (right - 1 - left) * stepX, lastY = fromY + (right - 1 - left) * stepY;
        for (; right > left && !inside(lastX, lastY); --right, lastX -= stepX, lastY -= stepY)
            to[right - 1] = 0;
        const uchar* const bits = from;
        const qsizetype stride = fromStride;
        const std::int64_t dx = stepX, dy = stepY;
        for (int x = left; x < right; ++x, fromX += dx, fromY += dy)
            to[x] = reinterpret_cast<const QRgb*>(bits + (fromY >> 16) * stride)[fromX >> 16];
    }
};

} // namespace

bool drawTurnedNearest(QImage& target, const QImage& source, double radians)
{
    constexpr auto working = QImage::Format_ARGB32_Premultiplied;
    if (target.format() != working || source.format() != working || source.isNull())
        return false;
    // Columns a tile at a time, so the source rows a tile reads stay in cache
    // from one row to the next.
    constexpr int kTileColumns = 128;
    const double c = std::cos(radians), s = std::sin(radians);
    const double targetX = target.width() / 2.0, targetY = target.height() / 2.0;
    const double sourceX = source.width() / 2.0, sourceY = source.height() / 2.0;
    const TurnedRows turned{source.constBits(),
                            source.bytesPerLine(),
                            std::uint64_t(source.width()) << 16,
                            std::uint64_t(source.height()) << 16,
                            std::llround(c * kOne),
                            std::llround(s * kOne)};
    uchar* const into = target.bits();
    const qsizetype intoStride = target.bytesPerLine();
    const int columns = target.width();
    // Many short bands rather than one a core: a core taken by another
    // program for a while then holds up only a band.
    constexpr int kBandRows = 32;
    const int rows = target.height();
    forEachPixelTask(std::size_t((rows + kBandRows - 1) / kBandRows), [&](std::size_t band) {
        const int first = int(band) * kBandRows, last = std::min(rows, first + kBandRows);
        for (int left = 0; left < columns; left += kTileColumns) {
            for (int y = first; y < last; ++y) {
                // The pixel centre turned back by the angle into the source, y
                // up about the centres while rows run down.
                const double up = targetY - (y + 0.5), along = left + 0.5 - targetX;
                turned.row(reinterpret_cast<QRgb*>(into + y * intoStride), left, std::min(columns, left + kTileColumns),
                           std::llround((sourceX + c * along + s * up) * kOne),
                           std::llround((sourceY + s * along - c * up) * kOne));
            }
        }
    });
    return true;
}
