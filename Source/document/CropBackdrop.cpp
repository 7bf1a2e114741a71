/*
 * Keeps a drawn backdrop as a finished bitmap, so that refreshing a region costs row copies
 * instead of a new drawing. build() renders through the caller's function and records the key it
 * rendered for, copyInto() hands out parts of those pixels, and clear() drops both.
 */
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
    // Set last, so that a context that could not be made leaves the key as empty as the pixels.
    key_ = key;
}

void CropBackdrop::copyInto(QImage& target, const QRegion& region) const
{
    // Clipped to both images, which keeps the copies inside either buffer. After clear() the null
    // image has an empty rect, so nothing is copied.
    const QRegion within = region & pixels_.rect() & target.rect();
    // The rows' base taken once: a writable scanLine() per row from several
    // threads makes them fight over the image's shared counters.
    uchar* const into = target.bits();
    const qsizetype intoStride = target.bytesPerLine(), fromStride = pixels_.bytesPerLine();
    const uchar* const from = pixels_.constBits();
    for (const QRect& r : within) {
        // Four bytes a pixel, so the target must have the bitmap's 32-bit layout: a rect 100 wide
        // copies 400 bytes a row.
        const std::size_t bytes = std::size_t(r.width()) * 4;
        forEachRowBand(r.height(), r.width(), [&](int first, int last) {
            for (int y = r.top() + first; y < r.top() + last; ++y)
                std::memcpy(into + y * intoStride + r.left() * 4, from + y * fromStride + r.left() * 4, bytes);
        });
    }
}

void CropBackdrop::clear()
{
    pixels_ = QImage();
    key_ = {};
}
