#pragma once
// Uniform type identifiers: the preferred identifier for a file-name extension,
// a MIME type or a four-character type code, and conformance between
// identifiers. Extensions are resolved through the shared MIME database; the
// identifiers the application names are in a fixed table. A type the table does
// not know gets a dynamic identifier ("dyn.mime.image/x-foo") that still
// conforms to "public.image" when its MIME type is an image.

#include "platform/core/MacTypes.h"
#include "platform/imageio/UTCoreTypes.h"

#include <QString>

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
