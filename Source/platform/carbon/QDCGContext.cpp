/*
 * Wraps a port's own pixel memory in a bitmap context, without a copy, so the port must keep its
 * pixels while the context is in use.
 */
#include "platform/carbon/QDCGContext.h"

OSStatus QDBeginCGContext(CGrafPtr port, CGContextRef& context)
{
    // Reset first, so that a failure leaves the caller without a context.
    context.reset();
    if (!port || port->pixels.isNull() || port->pixels.format() != QImage::Format_RGB32)
        return paramErr;
    QImage& pixels = port->pixels;
    // xRGB with its padding byte at 0xFF reads as opaque premultiplied ARGB.
    context = CGBitmapContextCreate(pixels.bits(), pixels.width(), pixels.height(), 8, pixels.bytesPerLine(),
                                    CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedFirst);
    return context ? noErr : paramErr;
}

OSStatus QDEndCGContext(CGrafPtr, CGContextRef& context)
{
    CGContextFlush(context);
    context.reset();
    return noErr;
}
