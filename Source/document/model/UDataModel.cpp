/*
 * Builds a model with its defaults, replaces its picture, and writes it to and reads it from the
 * document's keyed archive. Writing goes from archiveDataModel through the archiver to
 * encodeWithCoder. Reading parses the property list first, then lets the unarchiver call
 * initWithCoder, which fills a new model field by field. The two sides meet only in their key
 * strings, so a key changed in one must be changed in the other. The mask is not stored but
 * derived again from the decoded picture.
 */
#include "document/model/UDataModel.h"

#include "document/model/globalImages.h"
#include "document/model/globals.h"
#include "platform/appkit/KeepWindowsPainted.h"
#include "platform/foundation/NSKeyedUnarchiver.h"
#include "platform/foundation/PropertyList.h"
#include "toolkit/CFDataUtils.h"
#include "toolkit/COAlphaOps.h"
#include "toolkit/commonprocs.h"

#include <tuple>

namespace {

const QString kPngType = QStringLiteral("public.png");

// An invalid QVariant stands for no object; the decoding checks the type of valid values only, so
// an absent name or URL is not taken for damage.
QVariant objectOrNil(const QVariant& value, bool present) { return present ? value : QVariant(); }

} // namespace

TDataModel::TDataModel()
    : upper(U_GLOBALS_GDEFAULTUPPER), middle(U_GLOBALS_GDEFAULTMIDDLE), lower(U_GLOBALS_GDEFAULTLOWER),
      theLogo(U_GLOBALIMAGES_GDEFAULTLOGO), qorLogo(U_GLOBALIMAGES_GQORLOGO)
{}

TDataModel::~TDataModel() = default;

QString TDataModel::description() const { return QStringLiteral("TDataModel descriptor not implemented"); }

// Replaces the three together and emits no signal; crop, turn count and mirror flags stay as they
// were.
void TDataModel::setImage(CGImageRef image, CGImageRef alpha, const QUrl& url)
{
    theImage = std::move(image);
    theAlpha = std::move(alpha);
    theURL = url;
}

void TDataModel::encodeWithCoder(KeyedCoder& coder) const
{
    coder.encodeInt32(QStringLiteral("ModelVersion"), 1);
    coder.encodeFloat(QStringLiteral("imgRotVal"), imgRotVal);
    CORELRECTS_ENCODERELRECT(theCropRect, coder, "cropRect");
    // The unsigned sizes pass through a signed key and back by the opposite cast without loss:
    // 4294967295 is stored as -1 and reads back as 4294967295.
    coder.encodeInt32(QStringLiteral("fixWid"), qint32(fixWid));
    coder.encodeInt32(QStringLiteral("fixHig"), qint32(fixHig));
    coder.encodeInt32(QStringLiteral("xOut"), qint32(xOut));
    coder.encodeInt32(QStringLiteral("yOut"), qint32(yOut));
    coder.encodeBool(QStringLiteral("passePartoutActive"), passePartoutActive);
    coder.encodeFloat(QStringLiteral("pptWid"), pptWid);
    coder.encodeFloat(QStringLiteral("pptHig"), pptHig);
    coder.encodeFloat(QStringLiteral("pptSize"), pptSize);
    // Without a picture the key is left out, which decodePicture accepts silently. An empty PNG
    // means that the conversion failed, so the coding is failed too and the remaining keys are
    // skipped.
    if (theImage) {
        const QByteArray png = CFDATAUTILS_CONVERTIMAGETOTYPEDCFDATA(theImage, kPngType);
        if (png.isEmpty()) {
            coder.failWithError(QStringLiteral("the picture could not be stored as PNG"));
            return;
        }
        coder.encodeObject(QStringLiteral("theImage"), png);
    }
    coder.encodeObject(QStringLiteral("theExifInfo"), objectOrNil(theExifInfo, !theExifInfo.isEmpty()));
    coder.encodeObject(QStringLiteral("theURL"), objectOrNil(theURL, !theURL.isEmpty()));
    // Tests for null, not for empty, because a null name means that the picture has none, while an
    // empty name is still a name.
    coder.encodeObject(QStringLiteral("theName"), objectOrNil(theName, !theName.isNull()));
    coder.encodeInt32(QStringLiteral("turnCount"), qint32(turnCount));
    coder.encodeBool(QStringLiteral("hMirror"), hMirror);
    coder.encodeBool(QStringLiteral("vMirror"), vMirror);
    coder.encodeBool(QStringLiteral("useAdvancedMode"), useAdvancedMode);
}

NSCodingRef TDataModel::initWithCoder(const KeyedCoder& coder)
{
    // Starting from a constructed model gives every field without a key its default, with the box
    // texts and logos taken from the globals.
    auto model = std::make_shared<TDataModel>();
    model->decodeWithCoder(coder);
    return model;
}

// Writes the fields directly, so no change signals are emitted.
void TDataModel::decodeWithCoder(const KeyedCoder& coder)
{
    imgRotVal = coder.decodeFloat(QStringLiteral("imgRotVal"));
    theCropRect = CORELRECTS_DECODERELRECT(coder, "cropRect");
    fixWid = UInt32(coder.decodeInt32(QStringLiteral("fixWid")));
    fixHig = UInt32(coder.decodeInt32(QStringLiteral("fixHig")));
    xOut = UInt32(coder.decodeInt32(QStringLiteral("xOut")));
    yOut = UInt32(coder.decodeInt32(QStringLiteral("yOut")));
    passePartoutActive = coder.decodeBool(QStringLiteral("passePartoutActive"));
    pptWid = coder.decodeFloat(QStringLiteral("pptWid"));
    pptHig = coder.decodeFloat(QStringLiteral("pptHig"));
    pptSize = coder.decodeFloat(QStringLiteral("pptSize"));
    decodePicture(coder);
    const QVariant exif = coder.decodeObject(QStringLiteral("theExifInfo"));
    const QVariant name = coder.decodeObject(QStringLiteral("theName"));
    // Checked before the conversions, since toMap and toString would turn a value of another type
    // into an empty or converted one without notice.
    if ((exif.isValid() && exif.typeId() != QMetaType::QVariantMap)
        || (name.isValid() && name.typeId() != QMetaType::QString))
        coder.failWithError(QStringLiteral("The document's metadata or name is damaged."));
    theExifInfo = exif.toMap();
    theName = name.toString();
    turnCount = UInt32(coder.decodeInt32(QStringLiteral("turnCount")));
    hMirror = coder.decodeBool(QStringLiteral("hMirror"));
    vMirror = coder.decodeBool(QStringLiteral("vMirror"));
    useAdvancedMode = coder.decodeBool(QStringLiteral("useAdvancedMode"));
}

// A picture that cannot be read leaves the document without one; the user is
// told, since saving would then make the loss permanent.
void TDataModel::decodePicture(const KeyedCoder& coder)
{
    const QVariant png = coder.decodeObject(QStringLiteral("theImage"));
    const QVariant url = coder.decodeObject(QStringLiteral("theURL"));
    if (url.isValid() && url.typeId() != QMetaType::QUrl)
        coder.failWithError(QStringLiteral("The document's source URL is damaged."));
    CGImageRef image;
    CGImageRef alpha;
    if (png.isValid()) {
        // Data of another type is not decoded, so it ends in the same alert as an unreadable PNG.
        // Neither fails the coder, which is why the document still opens.
        if (png.typeId() == QMetaType::QByteArray) {
            // Decoding a large picture takes seconds.
            std::tie(image, alpha) = keepingWindowsPainted([bytes = png.toByteArray()] {
                CGImageRef picture = CFDATAUTILS_CONVERTCFDATATOIMAGE(bytes);
                return std::pair(picture, COALPHAOPS_COPYALPHAMASKFROMIMAGE(picture));
            });
        }
        if (!image)
            COMMONPROCS_NOTIFYWITHHEADLINE("Picture missing",
                                           "The picture stored in this document cannot be read. The document opens "
                                           "without it; saving it will make the loss permanent.");
    }
    // Runs without a picture as well, so that the source URL is kept.
    setImage(std::move(image), std::move(alpha), url.toUrl());
}

ArchiveResult archiveDataModel(const TDataModelRef& model)
{
    // The cast to NSCodingRef fixes the type the QVariant records; unarchiveDataModel compares
    // with exactly that type, and a TDataModelRef would be a different one.
    return NSKeyedArchiver::archivedDataWithRootObject(QVariant::fromValue(NSCodingRef(model)));
}

// Works in three steps, each returning its own error: parsing the data, unarchiving the parsed
// root, and checking that the resulting object is a model.
DataModelReadResult unarchiveDataModel(const QByteArray& data)
{
    // Models nested in a hostile file would each decode their picture again.
    int models = 0;
    const NSKeyedUnarchiver::AllowedClasses classes{
        {QStringLiteral("TDataModel"), [&models](const KeyedCoder& coder) -> NSCodingRef {
             // Counted before decoding, so a second model is refused before its picture is
             // touched. The counter is captured by reference and must outlive the unarchiving
             // below.
             if (++models > 1) {
                 coder.failWithError(QStringLiteral("The file holds more than one document."));
                 return nullptr;
             }
             return TDataModel::initWithCoder(coder);
         }}};
    // Parsing a large archive takes seconds.
    propertylist::ReadResult parsed = keepingWindowsPainted([&] { return propertylist::read(data); });
    if (!parsed.root)
        return {nullptr, parsed.error};
    // The parsed tree is moved away here, so parsed.root must not be used afterwards.
    const UnarchiveResult result = NSKeyedUnarchiver::unarchivedObject(std::move(parsed.root), classes);
    // Tested before the object is looked at, so that a model decoded only in part is not returned.
    if (!result.error.isEmpty())
        return {nullptr, result.error};
    TDataModelRef model;
    // The root may be a plain value such as a string, so the held type is compared first; the cast
    // then leaves model null for an object of another class.
    if (result.object.metaType() == QMetaType::fromType<NSCodingRef>())
        model = std::dynamic_pointer_cast<TDataModel>(result.object.value<NSCodingRef>());
    if (!model)
        return {nullptr, QStringLiteral("The file holds no document.")};
    return {model, {}};
}
