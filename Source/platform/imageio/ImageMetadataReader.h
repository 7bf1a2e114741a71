#pragma once
// Reads an image file's EXIF, GPS, IPTC and XMP tags (through Exiv2) into the
// property dictionary's sub-dictionaries. Embedded thumbnails and previews are
// never read. Unreadable or hostile metadata gives an empty result, never an
// exception; only memory that cannot be had throws std::bad_alloc.

#include "platform/imageio/Orientation.h"

#include <QByteArray>
#include <QSizeF>
#include <QVariantMap>

#include <optional>

struct ImageMetadata {
    // {TIFF}, {Exif}, {ExifAux}, {GPS}, {IPTC}: only those holding entries.
    QVariantMap dictionaries;
    // As stored in the file (EXIF, else XMP); the reader turns the pixels by it.
    ImageOrientation orientation = ImageOrientation::Up;
    // From the TIFF resolution tags, in dots per inch, when the file has them.
    std::optional<QSizeF> dpi;
};

ImageMetadata ImageMetadataRead(const QByteArray& fileContents);
