// Quarter turns and mirrors of the picture together with its mask and crop.
#include "document/model/UDataModel.h"

#include "platform/imageio/Orientation.h"
#include "platform/quartz/ImageBuffer.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/CGMirror.h"

#include <QColorSpace>

#include <utility>

namespace {

// The crop after the picture turned a quarter (fractions measured from the bottom edge).
relRect turnedCrop(const relRect& r, bool clockwise)
{
    if (clockwise)
        return {r.bottom, r.top, 1 - r.left, 1 - r.right};
    return {1 - r.top, 1 - r.bottom, r.right, r.left};
}

// Copies for a picture and its mask made by one image procedure (a missing mask
// stays missing). When a copy cannot be made the picture stays as it was.
template <class Make>
bool replacePicture(TDataModel& model, Make make)
{
    CGImageRef image = make(model.theImage);
    CGImageRef alpha = model.theAlpha ? make(model.theAlpha) : nullptr;
    if (!image || (model.theAlpha && !alpha))
        return false;
    model.setImage(std::move(image), std::move(alpha), model.theURL);
    return true;
}

// The picture turned a quarter, giving its rows back as they are turned where
// nothing else holds it, so that a large picture is never held twice; the
// handle is then reset. Null, with the picture as it was, for a picture with a
// mask, in a format the turn does not take, or without the memory.
CGImageRef turnedGivingBack(TDataModel& model, ImageOrientation orientation)
{
    if (model.theAlpha)
        return nullptr;
    const QImage& pixels = model.theImage->qimage();
    if (pixels.format() != QImage::Format_ARGB32_Premultiplied && pixels.format() != QImage::Format_Grayscale8)
        return nullptr;
    QImage turned = newImageBufferOnTouch(uprightSize(pixels.size(), orientation), pixels.format());
    if (turned.isNull())
        return nullptr;
    QImage stored = pixels;
    model.theImage.reset(); // the pixels are now the caller's alone, unless another handle holds them
    turnUprightGivingBack(stored, turned, orientation);
    // As the drawn copy: a turned picture carries no colour space.
    turned.setColorSpace(QColorSpace());
    return std::make_shared<const CGImage>(std::move(turned));
}

// A quarter turn of the picture and its mask.
bool turnPicture(TDataModel& model, bool clockwise)
{
    if (CGImageRef turned = turnedGivingBack(model, clockwise ? ImageOrientation::Right : ImageOrientation::Left)) {
        model.setImage(std::move(turned), nullptr, model.theURL);
        return true;
    }
    return replacePicture(model,
                          clockwise ? CGCOCOAGLUE_COCREATERIGHTROTATEDIMAGE : CGCOCOAGLUE_COCREATELEFTROTATEDIMAGE);
}

// The aspect pair, the ratio and the crop follow the picture's quarter turn.
void turnAspect(TDataModel& model, bool clockwise)
{
    AspectSetting turned = sidesExchanged(model.aspectSetting());
    turned.crop = turnedCrop(turned.crop, clockwise);
    model.setAspect(turned);
}

void turnAndSwapSizes(TDataModel& model, bool clockwise)
{
    if (!model.theImage)
        return;
    model.setWorking(true);
    // Not a handle: the turn gives the picture's rows back where it holds it alone.
    const std::weak_ptr<const CGImage> before = model.theImage;
    if (clockwise)
        model.turnImageCW();
    else
        model.turnImageCCW();
    if (before.expired() || model.theImage != before.lock()) {
        std::swap(model.xOut, model.yOut);
        std::swap(model.fixWid, model.fixHig);
    }
    model.setWorking(false);
}

} // namespace

void TDataModel::turnImageCW()
{
    if (!theImage)
        return;
    if (turnPicture(*this, true))
        turnAspect(*this, true);
}

void TDataModel::turnImageCCW()
{
    if (!theImage)
        return;
    if (turnPicture(*this, false))
        turnAspect(*this, false);
}

void TDataModel::turnRight() { turnAndSwapSizes(*this, true); }
void TDataModel::turnLeft() { turnAndSwapSizes(*this, false); }

void TDataModel::mirrorImageH(bool h, bool V)
{
    if (!theImage)
        return;
    setWorking(true);
    if (h && replacePicture(*this, CGMIRROR_CGCREATEHMIRRORIMAGE)) {
        theCropRect = {1 - theCropRect.right, 1 - theCropRect.left, theCropRect.top, theCropRect.bottom};
        hMirror = !hMirror;
    }
    if (V && replacePicture(*this, CGMIRROR_CGCREATEVMIRRORIMAGE)) {
        theCropRect = {theCropRect.left, theCropRect.right, 1 - theCropRect.bottom, 1 - theCropRect.top};
        vMirror = !vMirror;
    }
    setWorking(false);
}

void TDataModel::mirrorH(bool h, bool V) { mirrorImageH(h, V); }
