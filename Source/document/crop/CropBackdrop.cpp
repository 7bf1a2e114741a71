/*
 * Holds a drawn picture together with the key it was drawn for. A build fills the buffer in row
 * bands and records the key last, so a buffer that isn't finished doesn't count as holding it.
 * Copies then take rows from the buffer.
 */
#include "document/crop/CropBackdrop.h"

#include "platform/quartz/ImageBuffer.h"
#include "platform/quartz/RowBands.h"

#include <cstring>

void CropBackdrop::build(const Key& key, const std::function<void(CGContext*)>& draw)
{
    key_ = {};
    // Kept from the last build: fresh pages cost more to touch than to draw.
    if (pixels_.size() != key.pixels)
        pixels_ = newImageBuffer(key.pixels, QImage::Format_ARGB32_Premultiplied);
    if (pixels_.isNull())
        return;
    drawInRowBands(pixels_, key.ratio, 0, key.pixels.height(), [&](CGContext* context, int, int) { draw(context); });
    key_ = key;
}

void CropBackdrop::copyInto(uchar* into, qsizetype intoStride, const QRect& area) const
{
    // Outside the image the intersection is empty, its bottom lies above its top and no row is
    // copied.
    const QRect within = area & pixels_.rect();
    const qsizetype fromStride = pixels_.bytesPerLine();
    const uchar* const from = pixels_.constBits() + within.left() * 4;
    into += within.left() * 4;
    for (int y = within.top(); y <= within.bottom(); ++y)
        std::memcpy(into + y * intoStride, from + y * fromStride, std::size_t(within.width()) * 4);
}

void CropBackdrop::clear()
{
    pixels_ = QImage();
    key_ = {};
}
