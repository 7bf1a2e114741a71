#pragma once
// A Core Image context drawing into a bitmap context: the image is rendered
// over a rectangle, converted back to device values and composited source-over
// onto the bitmap's current pixels (the bitmap is not cleared). Grey bitmaps
// receive the luminance.

#include "platform/coreimage/CIImage.h"
#include "platform/quartz/CGContext.h"

#include <memory>

class CIContext {
public:
    // Nil for a nil context.
    static std::unique_ptr<CIContext> contextWithCGContext(CGContext* context);

    // The part fromRect of image, placed with its lower-left corner at point
    // (bitmap pixels, y up). Nothing for a nil image.
    void drawImage(const CIImageRef& image, CGPoint point, CGRect fromRect);

private:
    explicit CIContext(CGContext* context) : context_(context) {}
    CGContext* context_;
};
