// Installing a picture, the busy flag and the passe-partout.
#include "document/model/UDataModel.h"

#include "LumaVersion.h"
#include "document/model/aspectratio.h"
#include "toolkit/COEXIFSupport.h"

namespace {

const QString softwareName = QStringLiteral(LUMAVISTA_NAME_AND_VERSION);

} // namespace

void TDataModel::reSetWithImage(CGImageRef image, CGImageRef alpha, const QVariantMap& properties, const QUrl& url,
                                bool reset)
{
    // Has to be read before setImage installs the new picture, or a first picture could not be
    // told from a replacement.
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
    // Without properties the map stays empty, and storing it below clears what the previous
    // picture left. An empty map is not given a software name or an orientation either.
    if (!properties.isEmpty())
        exif = COEXIFSUPPORT_EXTRACTEXIFFROMDICTIONARY(properties).value_or(QVariantMap());
    if (!exif.isEmpty()) {
        COEXIFSUPPORT_SETEXIFSOFTWARE(&exif, softwareName);
        COEXIFSUPPORT_SETORIENTATIONPROPERTY(&exif, 1);
    }
    theExifInfo = exif;
    // A first picture keeps the aspect setting as it stands; a replacement has it worked out again
    // from the new size.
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

CGRect TDataModel::calculatePasspartout(CGRect rect) const
{
    if (!(pptWid > 0 && pptHig > 0 && passePartoutActive))
        return rect;
    // The margin shrinks both sides by the same factor about the centre: pptSize 0.5 gives f =
    // 0.6, so a 1000 wide rect leaves 600 with 200 free on either side.
    const double f = 1 - pptSize * 0.8;
    const double w = rect.size.width * f, h = rect.size.height * f;
    const CGRect margin =
        CGRectMake(rect.origin.x + (rect.size.width - w) / 2, rect.origin.y + (rect.size.height - h) / 2, w, h);
    return ASPECTRATIO_CALCLARGESTCGRECTWITHASPECTTHATFITSINTOCGRECT(margin, pptWid, pptHig);
}
