// The aspect menu, the two aspect-size fields and the portrait toggle.
#include "document/crop/TCropView.h"

#include "document/crop/TCropViewInfo.h"
#include "document/model/aspectratio.h"
#include "platform/appkit/UndoStep.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/CocoaGlue.h"

namespace {

constexpr SInt16 kFixedSize = 25;
constexpr SInt16 kCustomRatio = 26;
constexpr SInt16 kOutputSize = 27;

} // namespace

void TCropView::aspectSheet(const QString& headline, const QString& text)
{
    COCOAGLUE_CONOTIFYSHEET(headline, text, window());
}

bool TCropView::fixedSizeFits(float h, float v)
{
    const CGRect picture = theData->imageBounds();
    if (h <= picture.size.width && v <= picture.size.height)
        return true;
    aspectSheet(QStringLiteral("Image too small"),
                QStringLiteral("You have specified a fixed crop size that is larger than the image currently loaded. "
                               "Switching to relative size"));
    return false;
}

void TCropView::zeroAspectSheet()
{
    aspectSheet(QStringLiteral("Zero Values in Aspect"),
                QStringLiteral("Before you can use a fixed size crop you need to enter non-zero values in both aspect "
                               "size fields. The values are expressed in Pixels."));
}

void TCropView::placeFixedSize(float h, float v)
{
    const CGRect picture = theData->imageBounds();
    CGRect p = CORELRECTS_REL2CGRECT(theData->theCropRect, picture);
    p.size = CGSizeMake(h, v);
    if (p.origin.x + h > picture.size.width)
        p.origin.x = picture.size.width - h;
    if (p.origin.y + v > picture.size.height)
        p.origin.y = picture.size.height - v;
    theData->theCropRect = CORELRECTS_CGRECT2REL(p, picture);
    cropFromModel();
    theData->fixWid = wholePixels(h);
    theData->fixHig = wholePixels(v);
}

void TCropView::clearFixedSizes() { theData->fixWid = theData->fixHig = theData->xOut = theData->yOut = 0; }

// What a redo installs: the pair as the model holds it now, which the fields
// leave unsaved.
TCropView::AspectState TCropView::modelAspect() const
{
    return {theData->hAspect, theData->vAspect, SInt16(theData->aspectIndex), theData->theCropRect};
}

void TCropView::aspectChosen()
{
    if (!theData)
        return;
    const AspectState before = undoState(true);
    chooseAspect();
    registerUndo(QStringLiteral("Change Aspect"), before, modelAspect());
}

void TCropView::chooseAspect()
{
    // The menu's choice starts from what the fields show.
    setModelAspect(hText ? aspectFieldValue(hText->text()) : 0, vText ? aspectFieldValue(vText->text()) : 0);
    SInt16 i = AspectPopUp ? SInt16(AspectPopUp->currentIndex()) : 0;
    clearFixedSizes();
    if (!hasPicture() && i == kFixedSize) {
        refuseFixedSizeWithoutPicture();
        return;
    }
    float h = theData->hAspect, v = theData->vAspect;
    if (i < kFixedSize)
        ASPECTRATIO_CROPTYPE2ASPECT(SInt16(i + 1), h, v);
    if (h == 0 || v == 0)
        theData->getCurrentWid(h, v);
    float q = 0;
    if (h == 0 || v == 0) {
        if (theData->aspectIndex == UInt32(kFixedSize))
            zeroAspectSheet();
        i = 0;
    } else {
        q = h / v;
    }
    if (i == kFixedSize) {
        if (fixedSizeFits(h, v))
            placeFixedSize(h, v);
        else
            i = kCustomRatio;
    }
    if (i == kOutputSize) {
        theData->xOut = wholePixels(h);
        theData->yOut = wholePixels(v);
    }
    theData->aspectRatio = q;
    if (theData->aspectIndex != UInt32(i))
        setModelAspectIndex(i);
    setModelAspect(h, v);
    saveAspect();
    applyAspectChoice(i);
}

void TCropView::refuseFixedSizeWithoutPicture()
{
    aspectSheet(QStringLiteral("No Image"),
                QStringLiteral("Please choose an image before setting up a fixed-size crop area"));
    setModelAspectIndex(0);
    setUseAspectRatio(false);
    setPortraitEnable(false);
}

// The controls follow the choice, and the crop takes its shape.
void TCropView::applyAspectChoice(SInt16 code)
{
    setUseAspectRatio(code > 0);
    setPortraitEnable(code >= 2 && code <= kOutputSize);
    if (useAspectRatio && hasPicture()) {
        theCropRect = CGCOCOAGLUE_MAKECGRECTFITINTOCGFRAME(theData->AdjustCrop(theCropRect, 5), getTargetBounds());
        cropToModel();
    }
    update();
}

void TCropView::aspectTextEntered()
{
    if (!theData)
        return;
    const AspectState before = undoState();
    enterTypedAspect();
    registerUndo(QStringLiteral("Change Aspect"), before, modelAspect());
}

void TCropView::enterTypedAspect()
{
    SInt16 i = SInt16(theData->aspectIndex);
    if (i != kFixedSize && i != kCustomRatio && i != kOutputSize) {
        i = kCustomRatio;
        setModelAspectIndex(i);
    }
    clearFixedSizes();
    setUseAspectRatio(true);
    setPortraitEnable(true);
    const float h = theData->hAspect, v = theData->vAspect;
    float q = 0;
    if (h == 0 || v == 0) {
        if (i == kFixedSize)
            zeroAspectSheet();
        i = 0;
        setModelAspectIndex(0);
        setUseAspectRatio(false);
        setPortraitEnable(false);
    } else {
        q = h / v;
    }
    theData->aspectRatio = q;
    if (i == kFixedSize) {
        if (fixedSizeFits(h, v)) {
            placeFixedSize(h, v);
        } else {
            i = kCustomRatio;
            setModelAspectIndex(i);
            setUseAspectRatio(true);
            setPortraitEnable(true);
        }
    }
    if (i != kFixedSize && hasPicture()) {
        const CGRect before = theCropRect;
        const CGRect kept = CGCOCOAGLUE_CGCENTERRECTINRECT(theData->AdjustCrop(before, 5), before);
        theCropRect = CGCOCOAGLUE_MAKECGRECTFITINTOCGFRAME(kept, getTargetBounds());
        cropToModel();
    }
    if (i == kOutputSize) {
        theData->xOut = wholePixels(h);
        theData->yOut = wholePixels(v);
    }
    update();
}

void TCropView::togglePortraitMode()
{
    if (!theData)
        return;
    if (theData->aspectIndex == UInt32(kFixedSize)) {
        const CGRect picture = theData->imageBounds();
        if (theData->hAspect > picture.size.height || theData->vAspect > picture.size.width) {
            aspectSheet(QStringLiteral("Unable to turn crop area"),
                        QStringLiteral("You are using a fixed crop size that will not fit the image if you turn it. "
                                       "I refuse to obey this command!"));
            return;
        }
    }
    turnAspect();
    // Undoing and redoing both turn again.
    UndoStep::push(undoManager(), this, QString(), &TCropView::turnAspect, &TCropView::turnAspect);
}

void TCropView::turnAspect()
{
    const float h = theData->vAspect, v = theData->hAspect;
    const UInt32 code = theData->aspectIndex;
    theData->fixWid = code == UInt32(kFixedSize) ? wholePixels(h) : 0;
    theData->fixHig = code == UInt32(kFixedSize) ? wholePixels(v) : 0;
    theData->xOut = code == UInt32(kOutputSize) ? wholePixels(h) : 0;
    theData->yOut = code == UInt32(kOutputSize) ? wholePixels(v) : 0;
    setModelAspect(h, v);
    saveAspect();
    if (theData->aspectRatio != 0)
        theData->aspectRatio = 1 / theData->aspectRatio;
    if (hasPicture()) {
        const CGRect was = theCropRect;
        const CGRect turned = CGRectMake(0, 0, was.size.height, was.size.width);
        theCropRect =
            CGCOCOAGLUE_MAKECGRECTFITINTOCGFRAME(CGCOCOAGLUE_CGCENTERRECTINRECT(turned, was), getTargetBounds());
        cropToModel();
    }
    update();
}
