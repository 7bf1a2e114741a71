/*
 * Turns the pixels of ports and raw buffers into images, and wraps buffers as worlds. The port
 * conversions share one path: the pixels are viewed in a chosen layout, converted to premultiplied
 * form, and a nil result raises an alert before it is passed back. Masking goes its own way
 * through a grey context and falls back to the plain image when the mask cannot be applied.
 */
#include "toolkit/CGglue.h"

#include "toolkit/CGcommonprocs.h"
#include "toolkit/commonprocs.h"
#include "toolkit/commonprocs_gworlds.h"

namespace {

// The port's pixels read in the given layout; nil for a port without pixels.
CGImageRef portImage(CGrafPtr port, QImage::Format format)
{
    if (!port || port->pixels.isNull())
        return nullptr;
    const QImage& pixels = port->pixels;
    // The view borrows the port's memory, and the format only changes how the bytes are read.
    // RGB32 ignores the alpha byte; ARGB32 takes colours as unscaled, so the conversion turns red
    // 200 at alpha 128 into about 100.
    const QImage view(pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(), format);
    return CGImageCreateWithQImage(view.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

CGImageRef portImageOrAlert(CGrafPtr port, QImage::Format format, const char* headline, const char* message)
{
    CGImageRef image = portImage(port, format);
    if (!image)
        COMMONPROCS_NOTIFYWITHHEADLINE(headline, message);
    return image;
}

constexpr const char* kNoMemoryHeadline = "Running out of memory...";
constexpr const char* kNoMemoryMessage =
    "I need more memory for creating a beautiful image, but the system dos not give me any! Yikes! Looks like I "
    "may carsh soon, so plase save what you can. Now.";

} // namespace

CGImageRef CGGLUE_GWORLD2CGIMAGE2(CGrafPtr port)
{
    return portImageOrAlert(port, QImage::Format_ARGB32_Premultiplied, kNoMemoryHeadline, kNoMemoryMessage);
}

CGImageRef CGGLUE_GWORLD2CGIMAGENOALPHA(CGrafPtr port)
{
    return portImageOrAlert(port, QImage::Format_RGB32, kNoMemoryHeadline, kNoMemoryMessage);
}

CGImageRef CGGLUE_GWORLD2CGIMAGERGBANOPREMULTIPLY(CGrafPtr port)
{
    return portImageOrAlert(port, QImage::Format_ARGB32, "Currently not supported",
                            "This version od OSX does not support the kCGImageAlphaFirst color space. This call will "
                            "fail.");
}

CGImageRef CGGLUE_BUFFER2CGIMAGE(std::shared_ptr<unsigned char[]> buffer, const Rect& bounds, SInt32 rowBytes)
{
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    // Each pixel takes four bytes, so a width of 10 needs rowBytes of at least 40. The pointer
    // carries no length, so the caller must guarantee that all the rows are there.
    if (!buffer || width < 1 || height < 1 || rowBytes < 4 * width)
        return nullptr;
    const QImage view(buffer.get(), width, height, rowBytes, QImage::Format_ARGB32_Premultiplied);
    // The view does not own its bytes, so the deep copy has to come before the buffer is let go.
    CGImageRef image = CGImageCreateWithQImage(view.copy());
    buffer.reset();
    return image;
}

GWorldPtr CGGLUE_BUFFER2GWORLD(std::shared_ptr<unsigned char[]> buffer, const Rect& bounds, SInt32 rowBytes)
{
    // Only the size of bounds counts: top 10, left 20, bottom 110, right 220 becomes 0, 0, 100,
    // 200.
    const Rect atOrigin{0, 0, static_cast<SInt16>(bounds.bottom - bounds.top),
                        static_cast<SInt16>(bounds.right - bounds.left)};
    GWorldPtr world;
    if (NewGWorldFromPtr(world, atOrigin, std::move(buffer), rowBytes) != noErr)
        return nullptr;
    return world;
}

CGImageRef CGGLUE_CGCOMBINEGWANDMASKTOIMAGE(CGrafPtr port, CGrafPtr maskPort, bool invert)
{
    if (!port)
        return nullptr;
    CGImageRef image = CGGLUE_GWORLD2CGIMAGE(port);
    if (!image || !maskPort)
        return image;
    const Rect frame = COMMONPROCS_GETPORTRECT(maskPort);
    const CGImageRef maskImage = CGGLUE_GWORLD2CGIMAGE(maskPort);
    if (!maskImage)
        return image;
    CGContextRef grey = CGCOMMONPROCS_ALLOCATERECTGRAYCONTEXT(frame, true);
    if (!grey)
        return image;
    // Inversion works on pixels already drawn, so it must follow the drawing and precede the
    // snapshot used as mask.
    CGGLUE_DRAWCGIMAGEINBITMAPCONTEXTWITHQDRECT(grey, maskImage, frame, 0, true, 1.0);
    if (invert)
        CGGLUE_INVERTCONTEXT(grey);
    const CGImageRef masked = CGImageCreateWithMask(image, CGBitmapContextCreateImage(grey));
    return masked ? masked : image;
}

QDPictRef CGGLUE_PICTHANDLE2QDPICTREF(const PicHandle& picture) { return QDPictCreateWithPicture(picture); }
