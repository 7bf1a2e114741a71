/*
 * Makes, measures, cuts and masks shared images. An image either stores its pixels or keeps a
 * drawer that makes them in bands of kDrawnBandRows rows. Asking for the whole through qimage()
 * runs the drawer over all bands and keeps the result; asking for a part before that goes through
 * drawPart and drawBand, which draw the bands touched and keep nothing. The atomic whole_ tells
 * the two states apart and is set after image_, so threads that see it set can read the pixels
 * without a lock.
 */
#include "platform/quartz/CGImage.h"
#include "platform/quartz/ImageBuffer.h"
#include "platform/quartz/PixelRows.h"

#include <QColorSpace>

#include <algorithm>
#include <cstring>
#include <memory>

CGImageRef CGImageCreateWithQImage(QImage image)
{
    if (image.isNull())
        return nullptr;
    if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_ARGB32_Premultiplied)
        return std::make_shared<const CGImage>(std::move(image));
    // Opaque 0xffRRGGBB words are already premultiplied: a decoded photo needs no copy.
    if (image.format() == QImage::Format_RGB32 && image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied))
        return std::make_shared<const CGImage>(std::move(image), kCGImageAlphaNoneSkipFirst);
    // Read from the source format, because the converted image has an alpha channel whatever it
    // came from. 16-bit grey images come this way too and end as opaque colour.
    const CGImageAlphaInfo alpha =
        image.hasAlphaChannel() ? kCGImageAlphaPremultipliedFirst : kCGImageAlphaNoneSkipFirst;
    QImage converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (converted.isNull())
        return nullptr;
    return std::make_shared<const CGImage>(std::move(converted), alpha);
}

CGImageRef CGImageCreateDrawnOnDemand(QSize size, QImage::Format format, CGImageAlphaInfo alphaInfo,
                                      CGImageDrawer drawer)
{
    if (size.isEmpty() || !drawer)
        return nullptr;
    return std::make_shared<const CGImage>(size, format, alphaInfo, std::move(drawer));
}

std::size_t CGImageGetWidth(const CGImageRef& image)
{
    return image ? static_cast<std::size_t>(image->size().width()) : 0;
}

std::size_t CGImageGetHeight(const CGImageRef& image)
{
    return image ? static_cast<std::size_t>(image->size().height()) : 0;
}

// Answered from the format alone, so a lazily drawn image stays undrawn: 32 for the working colour
// format, 8 for grey.
std::size_t CGImageGetBitsPerPixel(const CGImageRef& image)
{
    return image ? static_cast<std::size_t>(QImage::toPixelFormat(image->format()).bitsPerPixel()) : 0;
}

// The row length is known only from real pixels, so this draws a lazy image whole. A cut that
// shares rows reports its source's row length, not its own width.
std::size_t CGImageGetBytesPerRow(const CGImageRef& image)
{
    return image ? static_cast<std::size_t>(image->qimage().bytesPerLine()) : 0;
}

std::size_t CGImageGetBitsPerComponent(const CGImageRef& image) { return image ? 8 : 0; }

// Goes through qimage(), so a lazy image is drawn whole first and the copy holds stored pixels,
// shared with the source by QImage's reference count.
CGImageRef CGImageCreateCopy(const CGImageRef& image)
{
    return image ? std::make_shared<const CGImage>(image->qimage(), image->alphaInfo()) : nullptr;
}

namespace {

// The pixels under a rect inside the image. Images never change, so a 32-bit
// cut shares the rows of its source (kept alive by the cut) instead of copying
// a full-size crop; the read-only view copies itself before any write. Grey
// cuts that would start off a 32-bit boundary are copied.
QImage pixelsInRect(const QImage& pixels, const QRect& area)
{
    if (area == pixels.rect())
        return pixels;
    const int depth = pixels.depth();
    // QImage wants rows that start on a 32-bit boundary. Grey at x = 8 can share its rows; at x =
    // 6 it is copied.
    if (depth != 32 && (depth != 8 || area.x() % 4 != 0))
        return pixels.copy(area);
    // Widened before multiplying, so the offset is not worked out in int. At x = 10 a 32-bit image
    // starts 40 bytes into the row.
    const uchar* first = pixels.constScanLine(area.y()) + qsizetype(area.x()) * (depth / 8);
    // A second handle on the same pixels, on the heap so that it can outlive the caller's image.
    auto source = std::make_unique<QImage>(pixels);
    QImage view(
        first, area.width(), area.height(), pixels.bytesPerLine(), pixels.format(),
        [](void* info) { delete static_cast<QImage*>(info); }, source.get());
    // The view took no ownership here, so the unique_ptr still frees the extra handle.
    if (view.isNull())
        return pixels.copy(area);
    source.release(); // now owned by the view's cleanup
    // A QImage built over raw memory knows nothing of its source's resolution or colour space.
    view.setDotsPerMeterX(pixels.dotsPerMeterX());
    view.setDotsPerMeterY(pixels.dotsPerMeterY());
    view.setColorSpace(pixels.colorSpace());
    return view;
}

// Rows [first, first + count) of pixels, writable in place.
QImage rowsOf(QImage& pixels, int first, int count)
{
    // The result borrows the memory of pixels: it must not outlive it, and pixels must not be
    // reallocated meanwhile.
    return QImage(pixels.scanLine(first), pixels.width(), count, pixels.bytesPerLine(), pixels.format());
}

// Copies the part of from whose top-left pixel is at origin into the whole of to.
void copyPart(const QImage& from, QPoint origin, QImage& to)
{
    // Both images must have the same depth. Rows are copied one by one because the two may have
    // different row lengths.
    const std::size_t pixelBytes = std::size_t(from.depth() / 8);
    const std::size_t rowBytes = std::size_t(to.width()) * pixelBytes;
    for (int y = 0; y < to.height(); ++y)
        std::memcpy(to.scanLine(y), from.constScanLine(origin.y() + y) + std::size_t(origin.x()) * pixelBytes,
                    rowBytes);
}

} // namespace

const QImage& CGImage::qimage() const
{
    if (drawsOnDemand()) {
        // Threads that arrive during the drawing wait for it. If the buffer cannot be had, the
        // call still counts as done: image_ stays null, whole_ stays false, and the whole drawing
        // is not tried again.
        std::call_once(drawing_, [this] {
            QImage pixels = newImageBuffer(size_, format_);
            if (pixels.isNull())
                return; // parts can still be drawn
            // Rounded up, so a short last band counts: 40 rows give 3 bands, the last of 8 rows.
            const int bands = (size_.height() + kDrawnBandRows - 1) / kDrawnBandRows;
            forEachPixelTask(std::size_t(bands), [&](std::size_t k) {
                const int first = int(k) * kDrawnBandRows;
                QImage band = rowsOf(pixels, first, std::min(kDrawnBandRows, size_.height() - first));
                drawer_(band, first);
            });
            image_ = std::move(pixels);
            // Pairs with the acquire load in drawsOnDemand(). Set any earlier, another thread
            // could read image_ while it is being assigned.
            whole_.store(true, std::memory_order_release);
        });
    }
    return image_;
}

QImage CGImage::pixelsIn(const QRect& area) const
{
    if (!drawsOnDemand())
        return pixelsInRect(image_, area);
    QImage pixels = newImageBuffer(area.size(), format_);
    if (pixels.isNull() || !drawPart(pixels, area.topLeft()))
        return {};
    return pixels;
}

bool CGImage::drawPart(QImage& pixels, QPoint origin) const
{
    if (!drawsOnDemand()) {
        copyPart(image_, origin, pixels);
        return true;
    }
    const int bottom = origin.y() + pixels.height();
    // Starts at the band holding the first row wanted, not at that row, so the drawer sees the
    // same bands as in qimage(). A part of rows 20 to 39 visits the bands at 16 and 32.
    for (int first = origin.y() / kDrawnBandRows * kDrawnBandRows; first < bottom; first += kDrawnBandRows)
        if (!drawBand(first, pixels, origin))
            return false;
    return true;
}

// Puts band first's share of the part into pixels: drawn straight into them
// where they hold the whole band, else drawn aside and cut.
bool CGImage::drawBand(int first, QImage& pixels, QPoint origin) const
{
    const int count = std::min(kDrawnBandRows, size_.height() - first);
    // The rows both have, in image coordinates. For band 16 and a part of rows 20 to 39 these are
    // 20 to 31: they are cut from band row 4 on and land at row 0 of pixels.
    const int top = std::max(first, origin.y()), bottom = std::min(first + count, origin.y() + pixels.height());
    // The drawer fills whole rows of a whole band, so a narrower or partly covered band would be
    // overrun.
    if (origin.x() == 0 && pixels.width() == size_.width() && top == first && bottom == first + count) {
        QImage rows = rowsOf(pixels, first - origin.y(), count);
        drawer_(rows, first);
        return true;
    }
    QImage band = newImageBuffer(QSize(size_.width(), count), format_);
    if (band.isNull())
        return false;
    drawer_(band, first);
    QImage share = rowsOf(pixels, top - origin.y(), bottom - top);
    copyPart(band, QPoint(origin.x(), top - first), share);
    return true;
}

QRect CGImagePixelRect(QSize size, CGRect rect)
{
    // A rect at (1.5, 2) of size 3 × 4 covers x from 1.5 to 4.5 and becomes (1, 2) of size 4 × 4,
    // if the image is large enough.
    const CGRect area = CGRectIntersection(CGRectIntegral(rect), CGRectMake(0, 0, size.width(), size.height()));
    if (CGRectIsEmpty(area))
        return {};
    return {int(area.origin.x), int(area.origin.y), int(area.size.width), int(area.size.height)};
}

CGImageRef CGImageCreateWithImageInRect(const CGImageRef& image, CGRect rect)
{
    if (!image)
        return nullptr;
    const QRect part = CGImagePixelRect(image->size(), rect);
    if (part.isEmpty())
        return nullptr;
    // The new drawer holds the source's handle, keeping it alive, and shifts rows by the cut's
    // top. With part.y() = 20, the cut's band at 16 asks the source for rows from 36, which may
    // span two source bands.
    if (image->drawsOnDemand()) {
        return CGImageCreateDrawnOnDemand(
            part.size(), image->format(), image->alphaInfo(),
            [image, part](QImage& rows, int first) { image->drawPart(rows, QPoint(part.x(), part.y() + first)); });
    }
    return std::make_shared<const CGImage>(pixelsInRect(image->qimage(), part), image->alphaInfo());
}

CGImageRef CGImageCreateWithMask(const CGImageRef& image, const CGImageRef& mask)
{
    if (!image || !mask || mask->qimage().format() != QImage::Format_Grayscale8)
        return nullptr;
    // May still share the source's pixels when the format already matches; the writable scanLine()
    // below detaches first, so image stays unchanged.
    QImage result = image->qimage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage weights = mask->qimage();
    if (weights.size() != result.size())
        weights = weights.scaled(result.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Every channel scaled by the same factor keeps colour at or below alpha.
    auto scale = [](QRgb p, unsigned m) {
        // Rounds to nearest: 200 under a mask of 128 gives 25727 / 255 = 100. A mask of 255
        // returns v itself and 0 gives 0.
        auto part = [m](unsigned v) { return (v * m + 127) / 255; };
        return qRgba(int(part(qRed(p))), int(part(qGreen(p))), int(part(qBlue(p))), int(part(qAlpha(p))));
    };
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        const uchar* m = weights.constScanLine(y);
        for (int x = 0; x < result.width(); ++x)
            row[x] = scale(row[x], m[x]);
    }
    return std::make_shared<const CGImage>(std::move(result));
}

CGImageAlphaInfo CGImageGetAlphaInfo(const CGImageRef& image) { return image ? image->alphaInfo() : kCGImageAlphaNone; }
