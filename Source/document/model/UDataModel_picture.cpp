// Installing a picture, the busy flag, the crop size, aspect bookkeeping and
// the passe-partout.
#include "document/model/UDataModel.h"

#include "LumaVersion.h"
#include "document/model/aspectratio.h"
#include "toolkit/CGCocoaGlue.h"
#include "toolkit/COEXIFSupport.h"

namespace {

const QString softwareName = QStringLiteral(LUMAVISTA_NAME_AND_VERSION);

struct HandleAspect {
    SInt16 anchor;
    SInt16 mode;
};

// By crop handle 1 to 8: the opposite corner for a corner, the centre for an edge.
constexpr HandleAspect handleAspects[] = {
    {kKeepBottomRight, kKeepAuto}, {kKeepCenter, kKeepHeight}, {kKeepBottomLeft, kKeepAuto}, {kKeepCenter, kKeepWidth},
    {kKeepTopLeft, kKeepAuto},     {kKeepCenter, kKeepHeight}, {kKeepTopRight, kKeepAuto},   {kKeepCenter, kKeepWidth},
};

} // namespace

void TDataModel::reSetWithImage(CGImageRef image, CGImageRef alpha, const QVariantMap& properties, const QUrl& url,
                                bool reset)
{
    const bool hadPicture = theImage != nullptr;
    setImage(std::move(image), std::move(alpha), url);
    if (reset) {
        imgRotVal = 0;
        hMirror = false;
        vMirror = false;
        turnCount = 0;
    }
    // The picture arrives upright, so the orientation it had on file no longer applies.
    QVariantMap exif;
    if (!properties.isEmpty())
        exif = COEXIFSUPPORT_EXTRACTEXIFFROMDICTIONARY(properties).value_or(QVariantMap());
    if (!exif.isEmpty()) {
        COEXIFSUPPORT_SETEXIFSOFTWARE(&exif, softwareName);
        COEXIFSUPPORT_SETORIENTATIONPROPERTY(&exif, 1);
    }
    theExifInfo = exif;
    if (hadPicture)
        recalcAspectForImage();
}

void TDataModel::setWorking(bool working) { setProperty("isWorking", working); }

CGRect TDataModel::imageBounds() const
{
    if (!theImage)
        return CGRectZero;
    return CGRectMake(0, 0, double(CGImageGetWidth(theImage)), double(CGImageGetHeight(theImage)));
}

void TDataModel::getCurrentWid(float& wid, float& hig) const
{
    wid = 0;
    hig = 0;
    if (!theImage)
        return;
    const CGRect crop = CORELRECTS_REL2CGRECT(theCropRect, imageBounds());
    wid = float(crop.size.width);
    hig = float(crop.size.height);
    if (fixWid != 0)
        wid = float(fixWid);
    if (fixHig != 0)
        hig = float(fixHig);
}

void TDataModel::saveAspect()
{
    // Announced even when unchanged, so that bound controls show the values again.
    emit hAspectChanged();
    emit vAspectChanged();
    lastHAspect = hAspect;
    lastVAspect = vAspect;
}

void TDataModel::recalcAspectForImage()
{
    if (!theImage || hAspect == 0 || vAspect == 0)
        return;
    const CGRect bounds = imageBounds();
    CGRect crop = CORELRECTS_REL2CGRECT(theCropRect, bounds);
    if (aspectIndex == 25) {
        if (bounds.size.width < fixWid || bounds.size.height < fixHig) {
            fixWid = UInt32(bounds.size.width);
            fixHig = UInt32(bounds.size.height);
            CORELRECTS_INITRELRECT(theCropRect);
        } else {
            if (crop.origin.x + fixWid > bounds.origin.x + bounds.size.width)
                crop.origin.x = bounds.origin.x + bounds.size.width - fixWid;
            if (crop.origin.y + fixHig > bounds.origin.y + bounds.size.height)
                crop.origin.y = bounds.origin.y + bounds.size.height - fixHig;
            theCropRect = CORELRECTS_CGRECT2REL(crop, bounds);
        }
        xOut = 0;
        yOut = 0;
        hAspect = float(fixWid);
        vAspect = float(fixHig);
        saveAspect();
        return;
    }
    fixWid = 0;
    fixHig = 0;
    if (aspectIndex == 0) {
        getCurrentWid(hAspect, vAspect);
        saveAspect();
    } else if (aspectIndex == 27) {
        hAspect = float(xOut);
        vAspect = float(yOut);
        crop = ASPECTRATIO_CALCLARGESTCGRECTWITHASPECTTHATFITSINTOCGRECT(crop, hAspect, vAspect);
        theCropRect = CORELRECTS_CGRECT2REL(crop, bounds);
        saveAspect();
    } else {
        xOut = 0;
        yOut = 0;
        crop = CGCOCOAGLUE_MAKECGRECTFITINTOCGFRAME(AdjustCrop(crop, 5), bounds);
        theCropRect = CORELRECTS_CGRECT2REL(crop, bounds);
    }
}

CGRect TDataModel::AdjustCrop(CGRect rect, SInt16 ForAspect) const
{
    if (ForAspect < 1 || ForAspect > 8)
        return rect;
    const HandleAspect& h = handleAspects[ForAspect - 1];
    return ASPECTRATIO_KEEPASPECTFORCGRECT(aspectRatio, rect, h.anchor, h.mode);
}

CGRect TDataModel::calculatePasspartout(CGRect rect) const
{
    if (!(pptWid > 0 && pptHig > 0 && passePartoutActive))
        return rect;
    const double f = 1 - pptSize * 0.8;
    const double w = rect.size.width * f, h = rect.size.height * f;
    const CGRect margin =
        CGRectMake(rect.origin.x + (rect.size.width - w) / 2, rect.origin.y + (rect.size.height - h) / 2, w, h);
    return ASPECTRATIO_CALCLARGESTCGRECTWITHASPECTTHATFITSINTOCGRECT(margin, pptWid, pptHig);
}
