#include "toolkit/CGCocoaGlue.h"

#include <climits>
#include <cmath>
#include <new>

namespace {

// Truncates a side to whole pixels; 0 when it is below 1 or too large for a bitmap.
std::size_t pixelSide(CGFloat side)
{
    if (!(side >= 1) || side > INT_MAX)
        return 0;
    return static_cast<std::size_t>(side);
}

} // namespace

CGContextRef CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRect rect, bool)
{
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
    if (platformMemory)
        return CGBitmapContextCreate(nullptr, width, height, 8, 0, grey, kCGImageAlphaNone);
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[width * height]());
    if (!buffer)
        return nullptr;
    CGContextRef context = CGBitmapContextCreate(buffer.get(), width, height, 8, width, grey, kCGImageAlphaNone);
    if (context)
        context->adoptBuffer(std::move(buffer));
    return context;
}
