#include "platform/coreimage/CIContext.h"

#include "platform/coreimage/CIColorSpace.h"
#include "platform/quartz/PixelRows.h"

#include <cmath>

namespace {

int sourceOver(int s, int sourceAlpha, int d) { return s + (d * (255 - sourceAlpha) + 127) / 255; }

QRgb sourceOver(QRgb s, QRgb d)
{
    const int sa = qAlpha(s);
    return qRgba(sourceOver(qRed(s), sa, qRed(d)), sourceOver(qGreen(s), sa, qGreen(d)),
                 sourceOver(qBlue(s), sa, qBlue(d)), sourceOver(sa, sa, qAlpha(d)));
}

uchar sourceOverGrey(QRgb s, uchar d)
{
    // All three components carry the same grey for a grey result; take its luminance all the same.
    const int grey = int(std::lround(0.2125 * qRed(s) + 0.7154 * qGreen(s) + 0.0721 * qBlue(s)));
    return uchar(std::min(255, sourceOver(grey, qAlpha(s), d)));
}

} // namespace

std::unique_ptr<CIContext> CIContext::contextWithCGContext(CGContext* context)
{
    if (!context)
        return nullptr;
    return std::unique_ptr<CIContext>(new CIContext(context));
}

void CIContext::drawImage(const CIImageRef& image, CGPoint point, CGRect fromRect)
{
    QImage* target = CGBitmapContextGetQImage(context_);
    if (!image || !target)
        return;
    fromRect = CGRectStandardize(fromRect);
    const int x0 = int(std::floor(fromRect.origin.x)), y0 = int(std::floor(fromRect.origin.y));
    const int w = int(std::ceil(fromRect.origin.x + fromRect.size.width)) - x0;
    const int h = int(std::ceil(fromRect.origin.y + fromRect.size.height)) - y0;
    if (w <= 0 || h <= 0)
        return;
    const CIBitmap pixels = image->render(QRect(x0, y0, w, h));
    const int dx = int(std::lround(point.x)), dy = int(std::lround(point.y));
    const int tw = target->width(), th = target->height();
    const bool grey = target->format() == QImage::Format_Grayscale8;
    forEachRowBand(h, w, [&](int first, int last) {
        for (int j = first; j < last; ++j) {
            const int row = th - 1 - (dy + j);
            if (row < 0 || row >= th)
                continue;
            const CIPixel* in = pixels.row(j);
            uchar* line = target->scanLine(row);
            for (int i = 0; i < w; ++i) {
                const int x = dx + i;
                if (x < 0 || x >= tw)
                    continue;
                const QRgb s = CIDevicePixel(in[i]);
                if (grey)
                    line[x] = sourceOverGrey(s, line[x]);
                else
                    reinterpret_cast<QRgb*>(line)[x] = sourceOver(s, reinterpret_cast<QRgb*>(line)[x]);
            }
        }
    });
}
