#pragma once
// Keys of the image property dictionary (a QVariantMap): top-level keys and the
// sub-dictionaries of the metadata families, each itself a QVariantMap.

#include <QString>

inline const QString kCGImagePropertyDPIWidth = QStringLiteral("DPIWidth");
inline const QString kCGImagePropertyDPIHeight = QStringLiteral("DPIHeight");
inline const QString kCGImagePropertyHasAlpha = QStringLiteral("HasAlpha");
inline const QString kCGImagePropertyOrientation = QStringLiteral("Orientation");
inline const QString kCGImagePropertyPixelWidth = QStringLiteral("PixelWidth");
inline const QString kCGImagePropertyPixelHeight = QStringLiteral("PixelHeight");

inline const QString kCGImagePropertyTIFFDictionary = QStringLiteral("{TIFF}");
inline const QString kCGImagePropertyExifDictionary = QStringLiteral("{Exif}");
inline const QString kCGImagePropertyGPSDictionary = QStringLiteral("{GPS}");
inline const QString kCGImagePropertyIPTCDictionary = QStringLiteral("{IPTC}");

inline const QString kCGImagePropertyTIFFSoftware = QStringLiteral("Software");
inline const QString kCGImagePropertyTIFFOrientation = QStringLiteral("Orientation");
