#pragma once
// Puts the metadata families of a property dictionary ({TIFF}, {Exif},
// {ExifAux}, {GPS}, {IPTC}) into Exiv2's containers. Keys Exiv2 does not know
// and values it cannot read are left out; tags that describe the pixel layout
// of the source file are never copied, since the written file has its own.

#include <QVariantMap>

#include <exiv2/error.hpp>
#include <exiv2/exif.hpp>
#include <exiv2/iptc.hpp>

void exifFromProperties(const QVariantMap& properties, Exiv2::ExifData& exif);
void iptcFromProperties(const QVariantMap& properties, Exiv2::IptcData& iptc);

// "n/d" for a value, exact for integers and for reciprocals of integers
// (exposure times), otherwise to 1/10000.
std::string rationalText(double value);
