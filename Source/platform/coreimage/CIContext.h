#pragma once
// A Core Image context drawing into a bitmap context: the image is rendered
// over a rectangle band by band, converted back to device values and put into
// the bitmap's pixels by its coverage: where it covers a pixel it replaces it,
// where it covers none the pixel stays, and a partly covered pixel is the
// result over the rest of the old one (the bitmap is not cleared). Grey
// bitmaps receive the luminance. A colour matrix over a picture that covers
// what is drawn skips the bands: each row goes from the picture's 8-bit pixels
// to the bitmap's in one pass, with the same result.

#include "platform/coreimage/CIImage.h"
#include "platform/quartz/CGContext.h"

#include <memory>

class CIContext {
public:
    // Nil for a nil context.
    static std::unique_ptr<CIContext> contextWithCGContext(CGContext* context);

    // The part fromRect of image, placed with its lower-left corner at point
    // (bitmap pixels, y up). Nothing for a nil image. The bands are rendered
    // on all cores; a band's result is the same as a whole render's.
    void drawImage(const CIImageRef& image, CGPoint point, CGRect fromRect);
    // The image over the whole bitmap, laid over the pixels of behind (of the
    // bitmap's size and format) instead of the bitmap's own. Nothing for a nil
    // image; otherwise every pixel is written, so the bitmap may hold fresh
    // memory while behind is its old picture.
    void drawImageOver(const CIImageRef& image, const QImage& behind);

    // The rows of one band, for an image of this reach and width.
    static int bandRows(int reach, int width);
    // Bands of this many rows from now on instead (0: by the image's reach and width).
    void setBandRows(int rows) { bandRows_ = rows; }

private:
    explicit CIContext(CGContext* context) : context_(context) {}
    // behind: nil for the bitmap's own pixels.
    void draw(const CIImageRef& image, CGPoint point, CGRect fromRect, const QImage* behind);
    CGContext* context_;
    int bandRows_ = 0;
};
