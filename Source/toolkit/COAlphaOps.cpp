/*
 * Extracts an image's alpha channel by copying each pixel's alpha byte into a new 8-bit grey
 * bitmap and returning an image of that. The alpha test runs first, so images without alpha cost
 * no bitmap.
 */
#include "toolkit/COAlphaOps.h"

#include "toolkit/CGCocoaGlue.h"

#include <QtGui/qrgb.h>

bool COALPHAOPS_IMAGEHASALPHA(const CGImageRef& image)
{
    switch (CGImageGetAlphaInfo(image)) {
    case kCGImageAlphaPremultipliedLast:
    case kCGImageAlphaPremultipliedFirst:
    case kCGImageAlphaLast:
    // The four alpha layouts share this return, which also answers false for a nil image.
    case kCGImageAlphaFirst: return image != nullptr;
    default: return false;
    }
}

CGImageRef COALPHAOPS_COPYALPHAMASKFROMIMAGE(const CGImageRef& image)
{
    if (!COALPHAOPS_IMAGEHASALPHA(image))
        return nullptr;
    // Images with alpha are held in the working format already, so their
    // pixels are what drawing them into a working bitmap would give.
    const QImage& pixels = image->qimage();
    // The rows are read as 32-bit QRgb below, so another layout is refused.
    if (pixels.format() != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    const CGContextRef grey =
        CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(CGRectMake(0, 0, pixels.width(), pixels.height()), false);
    if (!grey || CGBitmapContextGetBitsPerPixel(grey) != 8)
        return nullptr;
    auto* out = static_cast<uchar*>(CGBitmapContextGetData(grey));
    // Rows are stepped by the bitmap's own stride, which may exceed the width.
    const std::size_t stride = CGBitmapContextGetBytesPerRow(grey);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        uchar* row = out + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < pixels.width(); ++x)
            row[x] = static_cast<uchar>(qAlpha(in[x]));
    }
    return CGBitmapContextCreateImage(grey);
}
