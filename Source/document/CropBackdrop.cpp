#include "document/CropBackdrop.h"

#include "platform/quartz/PixelRows.h"

#include <cstring>

void CropBackdrop::build(const Key& key, const std::function<void(CGContext*)>& draw)
{
    clear();
    CGContextRef context =
        CGBitmapContextCreate(nullptr, std::size_t(key.pixels.width()), std::size_t(key.pixels.height()), 8, 0,
                              CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedFirst);
    if (!context)
        return;
    CGContextScaleCTM(context, key.ratio, key.ratio);
    draw(context);
    pixels_ = std::move(*CGBitmapContextGetQImage(context));
    key_ = key;
}

void CropBackdrop::copyInto(QImage& target, const QRegion& region) const
{
    const QRegion within = region & pixels_.rect() & target.rect();
    for (const QRect& r : within) {
        const std::size_t bytes = std::size_t(r.width()) * 4;
        forEachRowBand(r.height(), r.width(), [&](int first, int last) {
            for (int y = r.top() + first; y < r.top() + last; ++y)
                std::memcpy(target.scanLine(y) + r.left() * 4, pixels_.constScanLine(y) + r.left() * 4, bytes);
        });
    }
}

void CropBackdrop::clear()
{
    pixels_ = QImage();
    key_ = {};
}
