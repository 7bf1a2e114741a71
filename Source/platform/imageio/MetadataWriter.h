#pragma once
// The one metadata step before every write of an image file. Whatever the
// property dictionary carries (its TIFF, Exif, GPS and IPTC families) is
// written with the file, except that:
//  - the orientation is 1 in every tag that holds one (Exif/TIFF, XMP), since
//    written pixels are always upright;
//  - the software is this application;
//  - pixel dimensions and resolution are those of the written image;
//  - no thumbnail or preview image is kept, as it would show the uncropped source.
// The image destination runs it for every format that holds metadata: JPEG,
// PNG and Photoshop through Exiv2 after encoding; TIFF and JPEG 2000 take the
// decided metadata (WrittenMetadata.h) into their encoders.

#include "LumaVersion.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

inline const QString kWrittenImageSoftware = QStringLiteral(LUMAVISTA_NAME_AND_VERSION);

struct WrittenImage {
    qint64 width = 0;
    qint64 height = 0;
    double dpiX = 72.0;
    double dpiY = 72.0;
};

// Rewrites the metadata of an encoded image file in place. False, with the
// bytes unchanged, when Exiv2 cannot write metadata into them.
bool writeImageMetadata(QByteArray& encodedFile, const QVariantMap& properties, const WrittenImage& written);
