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

// The image turned by the fine rotation about its centre on a canvas of its own
// size; uncovered corners stay clear (transparent, or 0 in a grey mask).
CGImageRef turnedImage(const CGImageRef& image, float degrees, AllocateContext allocate)
{
    if (degrees == 0)
        return image; // drawing unturned would copy the same pixels
    const CGRect bounds = pixelBounds(image);
    CGContextRef canvas = allocate(bounds, true);
    if (!canvas)
        return nullptr;
    CGCOCOAGLUE_CGDRAWROTATEDIMAGEINCGRECTWITHALPHA(canvas, image, bounds, degrees * std::numbers::pi / 180, 1, false);
    return CGBitmapContextCreateImageAndRelease(canvas);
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
// where a fixed size reaches beyond it; rounded outward to whole pixels.
CGImageRef cutToCrop(const TDataModel& model, const CGImageRef& turned)
{
    if (!turned)
        return nullptr;
    const double W = double(CGImageGetWidth(turned)), H = double(CGImageGetHeight(turned));
    double w = (model.theCropRect.right - model.theCropRect.left) * W;
    double h = (model.theCropRect.top - model.theCropRect.bottom) * H;
    if (model.fixWid != 0 && model.fixHig != 0) {
        w = model.fixWid;
        h = model.fixHig;
    }
    double x = W * model.theCropRect.left;
    if (x + w > W)
        x = W - w;
    // Image rows count from the top.
    double y = H - H * model.theCropRect.top;
    if (y < 0)
        y = 0;
    if (y + h > H)
        y = H - h;
    return CGImageCreateWithImageInRect(turned, CGRectMake(snapped(x), snapped(y), snapped(w), snapped(h)));
}

} // namespace

CGImageRef TDataModel::createCrop() const
{
    if (!theImage)
        return nullptr;
    return cutToCrop(*this, turnedImage(theImage, imgRotVal, CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT));
}

CGImageRef TDataModel::createAlphaCrop() const
{
    if (!theAlpha)
        return nullptr;
    // Turned like the picture, so that the mask stays over the pixels it belongs to.
    return cutToCrop(*this, turnedImage(theAlpha, imgRotVal, CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT));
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
