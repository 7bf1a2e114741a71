/*
 * Creates bitmap contexts over the caller's memory or over a buffer of their own, and turns their
 * pixels into images. Who owns the pixels decides the path: a context's own pixels can be handed
 * over without a copy, while the caller's memory is copied because the caller can still write to
 * it. Taking an image swaps in a fresh buffer, and putting it back swaps the old pixels in again.
 */
#include "platform/quartz/CGContext.h"
#include "platform/quartz/ImageBuffer.h"

#include <climits>
#include <utility>

CGContextRef CGBitmapContextCreate(void* data, std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                                   std::size_t bytesPerRow, const CGColorSpaceRef& space, CGBitmapInfo bitmapInfo)
{
    if (!space || bitsPerComponent != 8 || width == 0 || height == 0 || width > INT_MAX || height > INT_MAX)
        return nullptr;
    QImage::Format format;
    std::size_t bytesPerPixel;
    if (space->model == CGColorSpaceModel::RGB && bitmapInfo == kCGImageAlphaPremultipliedFirst) {
        format = QImage::Format_ARGB32_Premultiplied;
        bytesPerPixel = 4;
    } else if (space->model == CGColorSpaceModel::Monochrome && bitmapInfo == kCGImageAlphaNone) {
        format = QImage::Format_Grayscale8;
        bytesPerPixel = 1;
    } else {
        return nullptr;
    }
    // Zero asks for tightly packed rows when the caller supplies data. A width of 10 in RGB needs
    // at least 40 bytes, so 39 is refused.
    if (bytesPerRow != 0 && bytesPerRow < width * bytesPerPixel)
        return nullptr;
    QImage image;
    if (data) {
        const auto stride = static_cast<qsizetype>(bytesPerRow ? bytesPerRow : width * bytesPerPixel);
        // The image wraps the caller's memory without copying it, so that memory must outlive the
        // context.
        image = QImage(static_cast<uchar*>(data), int(width), int(height), stride, format);
    } else {
        image = newImageBuffer(QSize(int(width), int(height)), format);
    }
    if (image.isNull())
        return nullptr;
    return CGContextRef(std::make_unique<CGContext>(std::move(image), data == nullptr));
}

std::size_t CGBitmapContextGetWidth(const CGContext* c) { return c ? std::size_t(c->image().width()) : 0; }
std::size_t CGBitmapContextGetHeight(const CGContext* c) { return c ? std::size_t(c->image().height()) : 0; }
std::size_t CGBitmapContextGetBytesPerRow(const CGContext* c) { return c ? std::size_t(c->image().bytesPerLine()) : 0; }
std::size_t CGBitmapContextGetBitsPerPixel(const CGContext* c) { return c ? std::size_t(c->image().depth()) : 0; }
std::size_t CGBitmapContextGetBitsPerComponent(const CGContext* c) { return c ? 8 : 0; }
// Goes through the writable image(), so pixels shared with another image are copied before the
// pointer is given out.
void* CGBitmapContextGetData(CGContext* c) { return c ? c->image().bits() : nullptr; }
QImage* CGBitmapContextGetQImage(CGContext* c) { return c ? &c->image() : nullptr; }

CGImageRef CGBitmapContextCreateImage(CGContext* c)
{
    // A deep copy: the context may draw on, or its pixels be written through a
    // pointer the caller holds, without touching the image.
    return c ? CGImageCreateWithQImage(std::as_const(*c).image().copy()) : nullptr;
}

CGImageRef CGBitmapContextCreateImageAndRelease(CGContextRef& context)
{
    if (!context || !context->ownsPixels()) {
        CGImageRef image = CGBitmapContextCreateImage(context);
        context.reset();
        return image;
    }
    QImage pixels = context->exchangePixels(QImage());
    context.reset();
    return CGImageCreateWithQImage(pixels);
}

CGImageRef CGBitmapContextTakeImage(CGContext* c)
{
    if (!c || !c->ownsPixels())
        return nullptr;
    // The const access leaves any sharing as it is; the writable one would copy shared pixels
    // first.
    const QImage& pixels = std::as_const(*c).image();
    QImage fresh = newImageBuffer(pixels.size(), pixels.format());
    // The row length must stay the same, since the caller may already have read it.
    if (fresh.isNull() || fresh.bytesPerLine() != pixels.bytesPerLine())
        return nullptr;
    return CGImageCreateWithQImage(c->exchangePixels(std::move(fresh)));
}

void CGBitmapContextPutBackImage(CGContext* c, const CGImageRef& taken)
{
    // Whatever was drawn since the image was taken goes away with the exchanged buffer.
    if (c && taken)
        c->exchangePixels(taken->qimage());
}
