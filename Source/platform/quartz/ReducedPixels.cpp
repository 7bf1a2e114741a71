#include "platform/quartz/ReducedPixels.h"

#include "platform/quartz/PixelRows.h"

#include <algorithm>
#include <array>

namespace {

// One reduced row into out: the means of the blocks of factor source rows
// from rows' row blockTop.
void reduceRow(const QImage& rows, int blockTop, int factor, int bytesPerPixel, uchar* out)
{
    const int blockRows = std::min(factor, rows.height() - blockTop);
    const int width = rows.width();
    for (int x = 0; x < width; x += factor, out += bytesPerPixel) {
        const int blockColumns = std::min(factor, width - x);
        std::array<unsigned, 4> sums{};
        for (int y = blockTop; y < blockTop + blockRows; ++y) {
            const uchar* pixel = rows.constScanLine(y) + std::size_t(x) * std::size_t(bytesPerPixel);
            for (int column = 0; column < blockColumns; ++column, pixel += bytesPerPixel) {
                for (int c = 0; c < bytesPerPixel; ++c)
                    sums[std::size_t(c)] += pixel[c];
            }
        }
        const unsigned count = unsigned(blockRows * blockColumns);
        for (int c = 0; c < bytesPerPixel; ++c)
            out[c] = uchar((sums[std::size_t(c)] + count / 2) / count);
    }
}

} // namespace

QImage reducedPixels(const CGImage& image, int factor)
{
    const int depth = QImage::toPixelFormat(image.format()).bitsPerPixel();
    if (factor < 1 || (depth != 8 && depth != 32))
        return {};
    const QSize size = image.size();
    QImage reduced((size.width() + factor - 1) / factor, (size.height() + factor - 1) / factor, image.format());
    if (reduced.isNull())
        return reduced;
    reduced.fill(0);
    // A task reduces whole blocks of about 64 source rows.
    const int rowsPerTask = std::max(1, 64 / factor);
    const int tasks = (reduced.height() + rowsPerTask - 1) / rowsPerTask;
    uchar* const base = reduced.bits();
    const qsizetype stride = reduced.bytesPerLine();
    forEachPixelTask(std::size_t(tasks), [&](std::size_t k) {
        const int first = int(k) * rowsPerTask, last = std::min(first + rowsPerTask, reduced.height());
        const int top = first * factor, bottom = std::min(last * factor, size.height());
        const QImage rows = image.pixelsIn(QRect(0, top, size.width(), bottom - top));
        if (rows.isNull())
            return; // left clear
        for (int y = first; y < last; ++y)
            reduceRow(rows, (y - first) * factor, factor, depth / 8, base + y * stride);
    });
    return reduced;
}
