#pragma once
// Uniform type identifiers: the preferred identifier for a file-name extension,
// a MIME type or a four-character type code, and conformance between
// identifiers. The identifiers the application names are declared in a fixed
// table: the image file formats' (ImageFileFormats.h) and a few more. Other
// extensions are resolved through the shared MIME database; a type the table
// does not know gets a dynamic identifier ("dyn.mime.image/x-foo") that still
// conforms to "public.image" when its MIME type is an image.

#include "platform/core/MacTypes.h"
#include "platform/imageio/UTCoreTypes.h"

#include <QString>
#include <QStringList>

enum class UTTagClass { FilenameExtension, MIMEType, OSType };

// One declared type. A tag names one type only; of each kind the first is the
// preferred one.
struct UTTypeDeclaration {
    QString identifier;
    QStringList conformsTo;
    QStringList extensions; // without the dot, in lower case
    QStringList mimeTypes;
    QStringList osTypes;
};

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
