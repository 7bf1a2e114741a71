#pragma once
// The one table between the property dictionary's sub-dictionaries and the
// metadata tags of image files (EXIF, GPS, IPTC, XMP, by their Exiv2 keys).
// Readers turn tags into entries with it; writers turn entries back into tags.

#include <QString>

#include <vector>

// How a tag's value becomes a dictionary value.
enum class MetadataConversion {
    Plain,   // integers, reals and texts as stored; several values make an array
    List,    // always an array, even of one value
    Version, // "0231" or bytes 2 2 0 0 become an array of numbers
    Bytes,   // undefined bytes as an array of numbers
    Data,    // undefined bytes as QByteArray
    Comment, // a comment with its character-set prefix, as text
    Degrees, // degrees, minutes, seconds as one real
    Time,    // hours, minutes, seconds as the text "hh:mm:ss" (with fractions of a second when present)
};

struct MetadataField {
    const QString& dictionary; // kCGImagePropertyTIFFDictionary ...
    const QString& key;        // kCGImagePropertyTIFFMake ...
    const char* tag;           // "Exif.Image.Make", "Iptc.Application2.Keywords", "Xmp.aux.Lens"
    MetadataConversion conversion = MetadataConversion::Plain;
};

// In dictionary order: {TIFF}, {Exif}, {ExifAux}, {GPS}, {IPTC}.
const std::vector<MetadataField>& metadataFields();
