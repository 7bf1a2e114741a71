#pragma once
// Puts the metadata families of a property dictionary ({TIFF}, {Exif},
// {ExifAux}, {GPS}, {IPTC}) into Exiv2's containers through the one table of
// ImageMetadataTable.h, undoing the conversions the reader made. Values Exiv2
// cannot take are left out; the source's compression and photometric tags are
// never copied, since the written file has its own.

#include <QVariantMap>

#include <exiv2/error.hpp>
#include <exiv2/exif.hpp>
#include <exiv2/iptc.hpp>
#include <exiv2/xmp_exiv2.hpp>

void metadataFromProperties(const QVariantMap& properties, Exiv2::ExifData& exif, Exiv2::IptcData& iptc,
                            Exiv2::XmpData& xmp);

// "n/d" for a value, exact for integers and for reciprocals of integers
// (exposure times), otherwise to 1/10000.
std::string rationalText(double value);
