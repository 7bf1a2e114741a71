// The crop of the picture and of its mask, at natural and at output size, and
// the export image.
#include "document/model/UDataModel.h"

#include "toolkit/CGCocoaGlue.h"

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

// Fractions held as 32-bit floats miss whole pixels by a hair (1000 × 0.1f is
// 100.0000015); rounding such a value outward would add a pixel.
double snapped(double v)
{
    const double whole = std::round(v);
    return std::fabs(v - whole) < 1e-3 ? whole : v;
}

// The part of the (turned) picture or mask under the crop, moved inside the image
// where a fixed size reaches beyond it, in pixels with y down from the top row.
CGRect cropArea(const TDataModel& model, QSize picture)
{
    const double W = picture.width(), H = picture.height();
    double w = (model.theCropRect.right - model.theCropRect.left) * W;
    double h = (model.theCropRect.top - model.theCropRect.bottom) * H;
    if (model.fixWid != 0 && model.fixHig != 0) {
        w = model.fixWid;
        h = model.fixHig;
    }
    double x = W * model.theCropRect.left;
    if (x + w > W)
        x = W - w;
    double y = H - H * model.theCropRect.top;
    if (y < 0)
        y = 0;
    if (y + h > H)
        y = H - h;
    return CGRectMake(snapped(x), snapped(y), snapped(w), snapped(h));
}

// The crop of the image turned by the fine rotation about its centre on a
// canvas of its own size; uncovered corners stay clear (transparent, or 0 in
// a grey mask), the crop rounded outward to whole pixels. A turned crop is
// drawn as its pixels are asked for, so that an export written a band at a
// time never holds it whole beside the document's picture.
CGImageRef turnedCrop(const TDataModel& model, const CGImageRef& image, QImage::Format canvas)
{
    if (!image)
        return nullptr;
    const QSize size = image->size();
    const CGRect area = cropArea(model, size);
    if (model.imgRotVal == 0)
        return CGImageCreateWithImageInRect(image, area); // drawing unturned would copy the same pixels
    const QRect part = CGImagePixelRect(size, area);
    if (part.isEmpty())
        return nullptr;
    const double radians = model.imgRotVal * std::numbers::pi / 180;
    return CGImageCreateDrawnOnDemand(
        part.size(), canvas, canvas == QImage::Format_Grayscale8 ? kCGImageAlphaNone : kCGImageAlphaPremultipliedFirst,
        [image, radians, part](QImage& rows, int first) {
            drawTurnedPart(rows, QPoint(part.x(), part.y() + first), image, radians);
        });
}

} // namespace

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
