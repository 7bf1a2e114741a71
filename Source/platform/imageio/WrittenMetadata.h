#pragma once
// The metadata of a written image file as the one metadata step decides it
// (MetadataWriter.h), for encoders that put it into the file's own structure
// as they write, instead of Exiv2 rewriting the encoded file.

#include "platform/imageio/MetadataWriter.h"

#include <exiv2/exif.hpp>
#include <exiv2/iptc.hpp>
#include <exiv2/xmp_exiv2.hpp>

#include <optional>

struct WrittenMetadata {
    Exiv2::ExifData exif;
    Exiv2::IptcData iptc;
    Exiv2::XmpData xmp;
};

// Nothing when Exiv2 cannot hold the dictionary's metadata.
std::optional<WrittenMetadata> decideWrittenMetadata(const QVariantMap& properties, const WrittenImage& written);
