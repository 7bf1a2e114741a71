/*
 * Makes colour and grey bitmap contexts, copies and erases them, and fills or swaps small values.
 * Both allocators turn the rect's sides into pixel counts through pixelSide, where 0 means that no
 * bitmap is made. The copy is built on the colour allocator, so a grey source also comes back as
 * premultiplied ARGB.
 */
#include "toolkit/CGCocoaGlue.h"

#include "toolkit/commonprocs.h"

#include <climits>
#include <cmath>
#include <new>
#include <utility>

namespace {

// Truncates a side to whole pixels; 0 when it is below 1 or too large for a bitmap.
std::size_t pixelSide(CGFloat side)
{
    // Written as a negation so that NaN is refused too. 12.9 gives 12 and 0.5 gives 0.
    if (!(side >= 1) || side > INT_MAX)
        return 0;
    return static_cast<std::size_t>(side);
}

UInt16 component16(CGFloat x)
{
    // Multiplying by 257 repeats the byte in both halves, so 1.0 reaches the full 65535. 0.5 gives
    // 127 and then 32639 (0x7F7F).
    return static_cast<UInt16>(static_cast<int>(std::trunc(255 * std::clamp(x, 0.0, 1.0))) * 257);
}

} // namespace

CGContextRef CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRect rect, bool)
{
    // fmax also turns a NaN side into 1, so only a side that is too large still gives 0 here. The
    // grey allocator does not raise its sides and refuses those below 1.
    const std::size_t width = pixelSide(std::fmax(1.0, rect.size.width));
    const std::size_t height = pixelSide(std::fmax(1.0, rect.size.height));
    if (width == 0 || height == 0)
        return nullptr;
    return CGBitmapContextCreate(nullptr, width, height, 8, width * 4, CGColorSpaceCreateDeviceRGB(),
                                 kCGImageAlphaPremultipliedFirst);
}

CGContextRef CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(CGRect rect, bool platformMemory)
{
    const std::size_t width = pixelSide(rect.size.width);
    const std::size_t height = pixelSide(rect.size.height);
    if (width == 0 || height == 0)
        return nullptr;
    const CGColorSpaceRef grey = CGColorSpaceCreateDeviceGray();
    // A row length of 0 leaves the choice to the context, which is why these rows may be padded.
    if (platformMemory)
        return CGBitmapContextCreate(nullptr, width, height, 8, 0, grey, kCGImageAlphaNone);
    // The trailing () zero-fills the buffer, and nothrow turns a failed allocation into a nil
    // result instead of an exception.
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[width * height]());
    if (!buffer)
        return nullptr;
    CGContextRef context = CGBitmapContextCreate(buffer.get(), width, height, 8, width, grey, kCGImageAlphaNone);
    // Ownership moves only once the context exists; if it could not be made, the unique_ptr frees
    // the buffer on return.
    if (context)
        context->adoptBuffer(std::move(buffer));
    return context;
}

CGContextRef CGCOCOAGLUE_CGCONTEXTCREATECOPY(CGContext* context, bool platformMemory)
{
    if (!context)
        return nullptr;
    const auto width = CGFloat(CGBitmapContextGetWidth(context));
    const auto height = CGFloat(CGBitmapContextGetHeight(context));
    // platformMemory is passed on but changes nothing, as the colour allocator ignores it. The
    // sides are whole pixel counts, so the image is drawn at its own size.
    CGContextRef copy = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, width, height), platformMemory);
    CGContextDrawImage(copy, CGRectMake(0, 0, width, height), CGBitmapContextCreateImage(context));
    return copy;
}

void CGCOCOAGLUE_COERASECONTEXT(CGContext* context, CGFloat r, CGFloat g, CGFloat b, CGFloat a)
{
    if (!context)
        return;
    // Saving and restoring the state gives the caller's fill colour back afterwards.
    CGContextSaveGState(context);
    CGContextSetRGBFillColor(context, r, g, b, a);
    CGContextFillRect(context, CGRectMake(0, 0, CGFloat(CGBitmapContextGetWidth(context)),
                                          CGFloat(CGBitmapContextGetHeight(context))));
    CGContextRestoreGState(context);
}

void CGCOCOAGLUE_CGADDLINETOCONTEXT(CGContext* context, CGFloat x1, CGFloat y1, CGFloat x2, CGFloat y2)
{
    // Moving first starts a new subpath, so the line is not joined to what the path already holds.
    CGContextMoveToPoint(context, x1, y1);
    CGContextAddLineToPoint(context, x2, y2);
}

// Takes 16-bit components as they are; only the CGFloat variant clamps to 0 to 1 and scales.
void CGCOCOAGLUE_CGSETRGBCOLOR(UInt16 r, UInt16 g, UInt16 b, RGBColor& color) { color = {r, g, b}; }

void CGCOCOAGLUE_CGSETRGBCOLORF(CGFloat r, CGFloat g, CGFloat b, RGBColor& color)
{
    color = COMMONPROCS_SETRGBCOLOR(component16(r), component16(g), component16(b));
}

void CGCOCOAGLUE_SWAPCGFLOAT(float& a, float& b) { std::swap(a, b); }
void CGCOCOAGLUE_SWAPINT(SInt16& a, SInt16& b) { std::swap(a, b); }
void CGCOCOAGLUE_SWAPLONGINT(SInt32& a, SInt32& b) { std::swap(a, b); }
void CGCOCOAGLUE_SWAPUINT32(UInt32& a, UInt32& b) { std::swap(a, b); }

void CGCOCOAGLUE_CGGETDIMS(CGRect rect, CGFloat& width, CGFloat& height)
{
    // The stored size, neither rounded nor made positive.
    width = rect.size.width;
    height = rect.size.height;
}
