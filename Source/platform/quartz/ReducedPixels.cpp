/*
 * Shrinks an image by averaging blocks of pixels. The result is allocated first and its rows are
 * shared out as tasks over the pixel pool. Each task fetches only the source rows its own blocks
 * cover and reduces them one output row at a time, so no two tasks write the same row. What they
 * share is the output's base and stride and one flag, cleared when source rows cannot be had,
 * which makes the whole result null.
 */
#include "platform/quartz/ReducedPixels.h"

#include "platform/quartz/ImageBuffer.h"
#include "platform/quartz/PixelRows.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace {

// One reduced row into out: the means of the blocks of factors' pixels from
// rows' row blockTop, summed down each column first (into sums) and then
// across each block, rounded half up.
void reduceRow(const QImage& rows, int blockTop, QSize factors, int bytesPerPixel, std::vector<unsigned>& sums,
               uchar* out)
{
    // The last block may be cut short: of 10 rows by a factor of 4, the block at row 8 has 2.
    const int blockRows = std::min(factors.height(), rows.height() - blockTop);
    const int width = rows.width();
    std::fill(sums.begin(), sums.end(), 0u);
    for (int y = blockTop; y < blockTop + blockRows; ++y) {
        const uchar* row = rows.constScanLine(y);
        for (std::size_t i = 0; i < sums.size(); ++i)
            sums[i] += row[i];
    }
    for (int x = 0; x < width; x += factors.width(), out += bytesPerPixel) {
        const int blockColumns = std::min(factors.width(), width - x);
        const auto count = std::uint64_t(blockRows) * std::uint64_t(blockColumns);
        // floor((sum + count / 2 + 0.5) / count) is the rounded mean, without a division per channel.
        const double reciprocal = 1.0 / double(count);
        const unsigned* column = sums.data() + std::size_t(x) * std::size_t(bytesPerPixel);
        for (int c = 0; c < bytesPerPixel; ++c) {
            // Starting at half the count rounds up from the half: for 4 pixels summing to 10, (2 +
            // 10 + 0.5) / 4 is 3.125, stored as 3. The extra 0.5 keeps an exact quotient from
            // falling one short when the reciprocal is slightly low.
            std::uint64_t sum = count / 2;
            for (int k = 0; k < blockColumns; ++k)
                sum += column[k * bytesPerPixel + c];
            out[c] = uchar((double(sum) + 0.5) * reciprocal);
        }
    }
}

} // namespace

QImage reducedPixels(const CGImage& image, QSize factors)
{
    const int depth = QImage::toPixelFormat(image.format()).bitsPerPixel();
    if (factors.width() < 1 || factors.height() < 1 || (depth != 8 && depth != 32))
        return {};
    const QSize size = image.size();
    // Rounded up, so a width of 10 by a factor of 4 gives 3 columns.
    QImage reduced = newImageBuffer(QSize((size.width() + factors.width() - 1) / factors.width(),
                                          (size.height() + factors.height() - 1) / factors.height()),
                                    image.format());
    if (reduced.isNull())
        return reduced;
    // A task reduces whole blocks of about 64 source rows.
    const int rowsPerTask = std::max(1, 64 / factors.height());
    const int tasks = (reduced.height() + rowsPerTask - 1) / rowsPerTask;
    // Taken once before the tasks start, since a writable bits() may detach the image.
    uchar* const base = reduced.bits();
    const qsizetype stride = reduced.bytesPerLine();
    std::atomic<bool> whole = true;
    forEachPixelTask(std::size_t(tasks), [&](std::size_t k) {
        const int first = int(k) * rowsPerTask, last = std::min(first + rowsPerTask, reduced.height());
        const int top = first * factors.height(), bottom = std::min(last * factors.height(), size.height());
        const QImage rows = image.pixelsIn(QRect(0, top, size.width(), bottom - top));
        if (rows.isNull()) {
            // The flag only ever goes from true to false, so the order in which tasks end does not
            // matter.
            whole = false;
            return;
        }
        std::vector<unsigned> sums(std::size_t(size.width()) * std::size_t(depth / 8));
        // The fetched rows start at the task's own top, so block positions count from there.
        for (int y = first; y < last; ++y)
            reduceRow(rows, (y - first) * factors.height(), factors, depth / 8, sums, base + y * stride);
    });
    return whole ? reduced : QImage();
}
