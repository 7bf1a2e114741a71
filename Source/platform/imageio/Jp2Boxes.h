#pragma once
// The boxes of a JP2 file around its codestream, made by us rather than by
// OpenJPEG so that the resolution and the metadata go in as the file is
// written: the signature, the file type, the JP2 header (image header, colour,
// channel definitions for alpha, capture resolution), the metadata as uuid
// boxes (Exif, IPTC, XMP, as Exiv2 reads them), and the codestream box.

#include <QByteArray>

struct WrittenMetadata;

struct Jp2Layout {
    int width = 0;
    int height = 0;
    int components = 3; // 1 grey, 3 RGB, 4 RGB and alpha
    double dpiX = 72.0;
    double dpiY = 72.0;
};

// Everything before the codestream: the boxes up to the metadata.
QByteArray jp2HeaderBoxes(const Jp2Layout& layout);

// The uuid boxes of the metadata the step decided; empty for none.
QByteArray jp2MetadataBoxes(const WrittenMetadata& metadata);

// The codestream box's own header for a codestream of that many bytes.
QByteArray jp2CodestreamBoxHeader(quint32 codestreamBytes);
