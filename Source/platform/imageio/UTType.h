#pragma once
// Uniform type identifiers: the preferred identifier for a file-name extension,
// a MIME type or a four-character type code, and conformance between
// identifiers. Extensions are resolved through the shared MIME database; the
// identifiers the application names are in a fixed table. A type the table does
// not know gets a dynamic identifier ("dyn.mime.image/x-foo") that still
// conforms to "public.image" when its MIME type is an image.

#include "platform/carbon/MacTypes.h"

#include <QString>

inline const QString kUTTypeItem = QStringLiteral("public.item");
inline const QString kUTTypeData = QStringLiteral("public.data");
inline const QString kUTTypeContent = QStringLiteral("public.content");
inline const QString kUTTypeImage = QStringLiteral("public.image");
inline const QString kUTTypeJPEG = QStringLiteral("public.jpeg");
inline const QString kUTTypeJPEG2000 = QStringLiteral("public.jpeg-2000");
inline const QString kUTTypePNG = QStringLiteral("public.png");
inline const QString kUTTypeTIFF = QStringLiteral("public.tiff");
inline const QString kUTTypeGIF = QStringLiteral("com.compuserve.gif");
inline const QString kUTTypeBMP = QStringLiteral("com.microsoft.bmp");
inline const QString kUTTypeICO = QStringLiteral("com.microsoft.ico");
inline const QString kUTTypePICT = QStringLiteral("com.apple.pict");
inline const QString kUTTypeAppleICNS = QStringLiteral("com.apple.icns");
inline const QString kUTTypePDF = QStringLiteral("com.adobe.pdf");
inline const QString kUTTypePhotoshop = QStringLiteral("com.adobe.photoshop-image");
inline const QString kUTTypeRawImage = QStringLiteral("public.camera-raw-image");
inline const QString kUTTypeWebP = QStringLiteral("org.webmproject.webp");
inline const QString kUTTypeTGA = QStringLiteral("com.truevision.tga-image");
inline const QString kUTTypeSVG = QStringLiteral("public.svg-image");
inline const QString kUTTypeText = QStringLiteral("public.text");
inline const QString kUTTypePlainText = QStringLiteral("public.plain-text");
inline const QString kUTTypeXML = QStringLiteral("public.xml");

enum class UTTagClass { FilenameExtension, MIMEType, OSType };

// The preferred identifier for a tag; null when the tag is empty or names no
// known type. `conformingTo` (may be null) restricts the answer to types that
// conform to it.
QString UTTypeCreatePreferredIdentifierForTag(UTTagClass tagClass, const QString& tag,
                                              const QString& conformingTo = QString());

// The preferred tag of a class for an identifier ("jpeg", "image/jpeg"); null when none.
QString UTTypeCopyPreferredTagWithClass(const QString& identifier, UTTagClass tagClass);

// True when `identifier` is `conformsTo` or one of its descendants. Null
// identifiers conform to nothing.
bool UTTypeConformsTo(const QString& identifier, const QString& conformsTo);

// The four characters of a type code ("TIFF"); null for 0.
QString UTCreateStringForOSType(OSType type);
