#include "platform/quartz/CGImage.h"

#include "platform/quartz/PixelRows.h"

namespace {

// Premultiplied colour c of alpha a, carried over to alpha to.
inline uint realpha(uint c, uint a, uint to) { return (c * to + a / 2) / a; }

} // namespace

CGImageRef CGImageCreateWithAlphaMask(CGImageRef image, const CGImageRef& mask)
{
    if (!image || !mask || mask->qimage().format() != QImage::Format_Grayscale8)
        return nullptr;
    QImage pixels = image->qimage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.reset(); // with the last handle gone, the pixels change without a copy
    QImage weights = mask->qimage();
    if (weights.size() != pixels.size())
        weights = weights.scaled(pixels.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int width = pixels.width();
    uchar* const base = pixels.bits(); // detaches here, before the bands start
    const qsizetype stride = pixels.bytesPerLine();
    forEachRowBand(pixels.height(), width, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            auto* row = reinterpret_cast<QRgb*>(base + y * stride);
            const uchar* m = weights.constScanLine(y);
            for (int x = 0; x < width; ++x) {
                const uint a = qAlpha(row[x]), to = m[x];
                row[x] = a == 0 || to == 0
                             ? 0
                             : qRgba(int(realpha(qRed(row[x]), a, to)), int(realpha(qGreen(row[x]), a, to)),
                                     int(realpha(qBlue(row[x]), a, to)), int(to));
            }
        }
    });
    return CGImageCreateWithQImage(pixels);
}
