#include "platform/quartz/RowBands.h"

#include "platform/quartz/PixelRows.h"

#include <algorithm>

namespace {

// Qt hands a fill of more than about a hundred spans to threads of its own,
// which costs more than a band's work; a band's shapes give a few spans a row.
constexpr int kBandRows = 16;

} // namespace

void drawInRowBands(QImage& image, qreal ratio, int first, int last,
                    const std::function<void(CGContext* context, int top, int bottom)>& draw)
{
    first = std::max(first, 0);
    last = std::min(last, image.height());
    if (first >= last || image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    // The rows' base taken once: a writable bits() from several threads makes
    // them fight over the image's shared counters.
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width(), height = image.height();
    forEachPixelTask(std::size_t((last - first + kBandRows - 1) / kBandRows), [&](std::size_t band) {
        const int top = first + int(band) * kBandRows, bottom = std::min(last, top + kBandRows);
        CGContextRef context =
            CGBitmapContextCreate(bits, std::size_t(width), std::size_t(height), 8, std::size_t(stride),
                                  CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedFirst);
        if (!context)
            return;
        // The clip in whole pixels, y up, before the ratio scales what follows.
        CGContextClipToRect(context, CGRectMake(0, height - bottom, width, bottom - top));
        CGContextScaleCTM(context, ratio, ratio);
        draw(context, top, bottom);
    });
}
