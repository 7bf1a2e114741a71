// The crop of the picture and of its mask, at natural and at output size, and
// the export image.
#include "document/model/UDataModel.h"

#include "toolkit/CGCocoaGlue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using AllocateContext = CGContextRef (*)(CGRect, bool);

CGRect pixelBounds(const CGImageRef& image)
{
    return CGRectMake(0, 0, double(CGImageGetWidth(image)), double(CGImageGetHeight(image)));
}

// Draws the image turned by radians about its centre, on a canvas of its own
// size, into the part of that canvas whose top-left pixel is at origin.
void drawTurnedPart(QImage& part, QPoint origin, const CGImageRef& image, double radians)
{
    const bool grey = part.format() == QImage::Format_Grayscale8;
    CGContextRef canvas = CGBitmapContextCreate(part.bits(), std::size_t(part.width()), std::size_t(part.height()), 8,
                                                std::size_t(part.bytesPerLine()),
                                                grey ? CGColorSpaceCreateDeviceGray() : CGColorSpaceCreateDeviceRGB(),
                                                grey ? kCGImageAlphaNone : kCGImageAlphaPremultipliedFirst);
    if (!canvas)
        return;
    // The canvas's y runs up from the part's bottom row.
    CGContextTranslateCTM(canvas, -origin.x(), origin.y() + part.height() - double(CGImageGetHeight(image)));
    CGCOCOAGLUE_CGDRAWROTATEDIMAGEINCGRECTWITHALPHA(canvas, image, pixelBounds(image), radians, 1, false);
}

// image scaled to exactly width × height.
CGImageRef stretchedImage(const CGImageRef& image, UInt32 width, UInt32 height, AllocateContext allocate)
{
    const CGRect target = CGRectMake(0, 0, width, height);
    CGContextRef canvas = allocate(target, true);
    if (!canvas)
        return nullptr;
    CGContextDrawImage(canvas, target, image);
    return CGBitmapContextCreateImageAndRelease(canvas);
}

// A length in pixels rounded to whole ones, from 0 to most; 0 for what is not a number.
int wholePixelsUpTo(double length, int most)
{
    if (!(length > 0) || most <= 0)
        return 0;
    return int(std::lround(std::min(length, double(most))));
}

// The crop of the image turned by the fine rotation about its centre on a
// canvas of its own size; uncovered corners stay clear (transparent, or 0 in
// a grey mask), the crop in the whole pixels of cropPixelRect. A turned crop is
// drawn as its pixels are asked for, so that an export written a band at a
// time never holds it whole beside the document's picture.
CGImageRef turnedCrop(const TDataModel& model, const CGImageRef& image, QImage::Format canvas)
{
    if (!image)
        return nullptr;
    const QRect part = model.cropPixelRect(image->size());
    if (part.isEmpty())
        return nullptr;
    if (model.imgRotVal == 0) // drawing unturned would copy the same pixels
        return CGImageCreateWithImageInRect(image, CGRectMake(part.x(), part.y(), part.width(), part.height()));
    const double radians = model.imgRotVal * std::numbers::pi / 180;
    return CGImageCreateDrawnOnDemand(
        part.size(), canvas, canvas == QImage::Format_Grayscale8 ? kCGImageAlphaNone : kCGImageAlphaPremultipliedFirst,
        [image, radians, part](QImage& rows, int first) {
            drawTurnedPart(rows, QPoint(part.x(), part.y() + first), image, radians);
        });
}

} // namespace

QRect TDataModel::cropPixelRect(QSize picture) const
{
    const int W = picture.width(), H = picture.height();
    const relRect& c = theCropRect;
    const double left = c.left, right = c.right, top = c.top, bottom = c.bottom;
    const CGRect area = CGRectStandardize(CGRectMake(W * left, H - H * top, (right - left) * W, (top - bottom) * H));
    // Rounded as lengths rather than edge by edge, so that a crop shows and
    // writes the same size wherever it lies on the picture.
    const bool fixed = fixWid != 0 && fixHig != 0;
    const int w = wholePixelsUpTo(fixed ? fixWid : area.size.width, W);
    const int h = wholePixelsUpTo(fixed ? fixHig : area.size.height, H);
    if (w == 0 || h == 0)
        return {};
    return {wholePixelsUpTo(area.origin.x, W - w), wholePixelsUpTo(area.origin.y, H - h), w, h};
}

CGImageRef TDataModel::createCrop() const
{
    if (!theImage)
        return nullptr;
    return turnedCrop(*this, theImage, QImage::Format_ARGB32_Premultiplied);
}

CGImageRef TDataModel::createAlphaCrop() const
{
    if (!theAlpha)
        return nullptr;
    // Turned like the picture, so that the mask stays over the pixels it belongs to.
    return turnedCrop(*this, theAlpha, QImage::Format_Grayscale8);
}

CGImageRef TDataModel::createCropWithSize() const
{
    CGImageRef crop = createCrop();
    if (!crop || xOut == 0 || yOut == 0)
        return crop;
    return stretchedImage(crop, xOut, yOut, CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT);
}

CGImageRef TDataModel::createAlphaCropWithSize() const
{
    CGImageRef crop = createAlphaCrop();
    if (!crop || xOut == 0 || yOut == 0)
        return crop;
    return stretchedImage(crop, xOut, yOut, CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT);
}

CGImageRef TDataModel::CreateExortImage()
{
    if (!theImage)
        return nullptr;
    setWorking(true);
    CGImageRef colour = createCropWithSize();
    CGImageRef alpha = createAlphaCropWithSize();
    CGImageRef result;
    if (colour && alpha)
        result = CGImageCreateWithAlphaMask(std::move(colour), alpha);
    else
        result = colour; // without a mask the crop's own alpha is the export's: white lets all of it through
    setWorking(false);
    return result;
}
