/*
 * Makes bitmap contexts for integer rectangles and, on top of them, one-colour images; it also
 * makes device-RGB colours, rounded rectangles and polygon paths. Both kinds of context come from
 * one allocator that is given a format record, and each step that can fail there is asserted with
 * the requesting procedure's name in the message. One-colour images pass from a 16-bit colour to
 * float components, then to a filled context and its image.
 */
#include "toolkit/CGcommonprocs.h"

#include "toolkit/commonprocs.h"

#include <cmath>
#include <new>
#include <numbers>

namespace {

// What differs between the two kinds of context; the procedure name is used only in the assertion
// messages.
struct Format {
    CGColorSpaceRef (*space)();
    std::size_t bytesPerPixel;
    CGBitmapInfo info;
    const char* procedure;
};

CGContextRef allocate(SInt32 width, SInt32 height, bool platformManaged, const Format& format)
{
    const Str255 suffix = Str255(" in ") + format.procedure;
    const CGColorSpaceRef space = format.space();
    COMMONPROCS_ASSERT(space.get(), "Unable to allocate new color space" + suffix);
    // Negative sides count as 0, so the conversion to an unsigned size cannot wrap to a huge
    // value.
    const std::size_t w = width > 0 ? std::size_t(width) : 0, h = height > 0 ? std::size_t(height) : 0;
    std::unique_ptr<unsigned char[]> buffer;
    if (!platformManaged) {
        // The nothrow form answers null instead of throwing, so a failure reaches the assertion
        // below. The trailing parentheses zero the pixels.
        buffer.reset(new (std::nothrow) unsigned char[h * format.bytesPerPixel * w]());
        COMMONPROCS_ASSERT(buffer.get(), "Unable to allocate context buffer" + suffix);
    }
    CGContextRef context = CGBitmapContextCreate(buffer.get(), w, h, 8, format.bytesPerPixel * w, space, format.info);
    COMMONPROCS_ASSERT(context.get(), "Unable to allocate new CGContext from fast memory" + suffix);
    // The context already draws into this memory by its raw pointer, so ownership must pass to it;
    // otherwise the buffer would be freed on return.
    if (buffer)
        context->adoptBuffer(std::move(buffer));
    return context;
}

} // namespace

CGRect CGCOMMONPROCS_CENTERCGRECTINCGRECT(CGRect rect, CGRect frame)
{
    return CGRectMake(frame.origin.x + (frame.size.width - rect.size.width) / 2.0,
                      frame.origin.y + (frame.size.height - rect.size.height) / 2.0, rect.size.width, rect.size.height);
}

CGContextRef CGCOMMONPROCS_ALLOCATERECTRGBCONTEXT(const Rect& r, bool platformManaged)
{
    SInt32 width, height;
    COMMONPROCS_GETDIMS(r, width, height);
    static const Format rgb{CGColorSpaceCreateDeviceRGB, 4, kCGImageAlphaPremultipliedFirst, "AllocateRectRGBContext"};
    return allocate(std::max(width, 1), std::max(height, 1), platformManaged, rgb);
}

CGContextRef CGCOMMONPROCS_ALLOCATERECTGRAYCONTEXT(const Rect& r, bool platformManaged)
{
    SInt32 width, height;
    COMMONPROCS_GETDIMS(r, width, height);
    static const Format grey{CGColorSpaceCreateDeviceGray, 1, kCGImageAlphaNone, "AllocateRectGrayContext"};
    return allocate(width, height, platformManaged, grey);
}

void CGCOMMONPROCS_GETCGBCONTEXTINFO(CGContext* context, std::size_t& width, std::size_t& height,
                                     std::size_t& bytesPerRow, void*& data)
{
    width = CGBitmapContextGetWidth(context);
    height = CGBitmapContextGetHeight(context);
    bytesPerRow = CGBitmapContextGetBytesPerRow(context);
    data = CGBitmapContextGetData(context);
}

void CGCOMMONPROCS_GETCONTEXTDIMS(CGContext* context, std::size_t& width, std::size_t& height)
{
    width = CGBitmapContextGetWidth(context);
    height = CGBitmapContextGetHeight(context);
}

void CGCOMMONPROCS_DISPOSECONTEXTBUFFER(CGContext*) {}

CGColorRef CGCOMMONPROCS_CREATECGCOLOR(double red, double green, double blue, double alpha)
{
    const CGFloat components[] = {red, green, blue, alpha};
    return CGColorCreate(CGColorSpaceCreateDeviceRGB(), components);
}

CGImageRef CGCOMMONPROCS_CREATESOLIDRGBCOLORIMAGE(CGRect rect, float red, float green, float blue, float alpha)
{
    Rect bounds;
    // Fractions are cut off: 10.9 × 5.2 gives a 10 × 5 bitmap. A side below 1 becomes 0 here and
    // is raised to 1 by the allocator.
    SetRect(bounds, 0, 0, int(std::trunc(rect.size.width)), int(std::trunc(rect.size.height)));
    CGContextRef context = CGCOMMONPROCS_ALLOCATERECTRGBCONTEXT(bounds, true);
    if (!context)
        return nullptr;
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, red, green, blue, alpha);
    CGContextFillRect(context, rect);
    CGContextRestoreGState(context);
    CGContextFlush(context);
    return CGBitmapContextCreateImageAndRelease(context);
}

CGImageRef CGCOMMONPROCS_CREATESOLIDCOLORIMAGE(CGRect rect, const RGBColor& color, double alpha)
{
    // The high byte of each 16-bit component is used: 0x8000 gives 128 / 255, about 0.502, and
    // 0xFFFF gives exactly 1.
    return CGCOMMONPROCS_CREATESOLIDRGBCOLORIMAGE(rect, float((color.red >> 8) / 255.0),
                                                  float((color.green >> 8) / 255.0), float((color.blue >> 8) / 255.0),
                                                  float(alpha));
}

void CGCOMMONPROCS_CGDRAWROUNDRECT(CGContext* context, CGRect rect, double radius, bool stroke, bool fill)
{
    const CGFloat x = rect.origin.x, y = rect.origin.y;
    const CGFloat hw = rect.size.width / 2, hh = rect.size.height / 2;
    CGContextBeginPath(context);
    // The path starts in the middle of an edge, so that each of the four corners has a straight
    // run before its arc. A rect at (50, 40) of 20 × 10 spans x 40 to 60 and y 35 to 45.
    CGContextMoveToPoint(context, x, y + hh);
    CGContextAddArcToPoint(context, x + hw, y + hh, x + hw, y - hh, radius);
    CGContextAddArcToPoint(context, x + hw, y - hh, x - hw, y - hh, radius);
    CGContextAddArcToPoint(context, x - hw, y - hh, x - hw, y + hh, radius);
    CGContextAddArcToPoint(context, x - hw, y + hh, x, y + hh, radius);
    CGContextClosePath(context);
    // Stroking uses up the current path, so one call either strokes or fills.
    if (stroke)
        CGContextStrokePath(context);
    else if (fill)
        CGContextFillPath(context);
}

void CGCOMMONPROCS_CGADDROUNDEDRECTTOPATH(CGContext* context, CGRect rect, CGFloat ovalWidth, CGFloat ovalHeight)
{
    // A zero oval must leave here, because the sides are divided by it below.
    if (ovalWidth == 0 || ovalHeight == 0) {
        CGContextAddRect(context, rect);
        return;
    }
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, CGRectGetMinX(rect), CGRectGetMinY(rect));
    // Scaling by the oval turns each elliptical corner into a circle of radius 1. For 100 × 60
    // with ovals 10 × 5 the scaled sides are 10 and 12, and radius 1 comes out as 10 across and 5
    // up.
    CGContextScaleCTM(context, ovalWidth, ovalHeight);
    const CGFloat fw = CGRectGetWidth(rect) / ovalWidth, fh = CGRectGetHeight(rect) / ovalHeight;
    CGContextMoveToPoint(context, fw, fh / 2);
    CGContextAddArcToPoint(context, fw, fh, fw / 2, fh, 1);
    CGContextAddArcToPoint(context, 0, fh, 0, fh / 2, 1);
    CGContextAddArcToPoint(context, 0, 0, fw / 2, 0, 1);
    CGContextAddArcToPoint(context, fw, 0, fw, fh / 2, 1);
    CGContextClosePath(context);
    // Points are transformed as they are added and the path is not part of the saved state, so the
    // outline stays in place after this.
    CGContextRestoreGState(context);
}

CGPathRef CGCOMMONPROCS_CREATEPOLYGONALPATHINRECT(CGRect rect, SInt16 corners, double startAngle)
{
    const CGFloat cx = rect.origin.x + rect.size.width / 2, cy = rect.origin.y + rect.size.height / 2;
    const CGFloat rx = rect.size.width / 2, ry = rect.size.height / 2;
    // Angles are in radians, and 0 puts the first corner at the max-x end of the ellipse. Four
    // corners give steps of a quarter turn: the loop adds three lines, and the line after it
    // returns to the start.
    const double step = 2 * std::numbers::pi / corners;
    CGMutablePathRef path = CGPathCreateMutable();
    const CGPoint first{cx + std::cos(startAngle) * rx, cy + std::sin(startAngle) * ry};
    CGPathMoveToPoint(path, nullptr, first.x, first.y);
    for (int i = 1; i < corners; ++i)
        CGPathAddLineToPoint(path, nullptr, cx + std::cos(startAngle + i * step) * rx,
                             cy + std::sin(startAngle + i * step) * ry);
    CGPathAddLineToPoint(path, nullptr, first.x, first.y);
    return path;
}
