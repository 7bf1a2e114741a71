/*
 * Prepares the property dictionary of an image for export and names the keys found in it. A caller
 * takes a copy, then changes it through a pointer with the two setters, which do nothing for a
 * null pointer. The software name lies one level down, in the TIFF sub-dictionary, while the
 * orientation sits at the top level. The three key lists follow the same two levels: one names
 * sub-dictionaries, the other two name entries inside the EXIF and auxiliary EXIF ones.
 */
#include "toolkit/COEXIFSupport.h"

#include "platform/imageio/CGImageProperties.h"

std::optional<QVariantMap> COEXIFSUPPORT_EXTRACTEXIFFROMDICTIONARY(const std::optional<QVariantMap>& properties)
{
    // Returning by value makes the copy. QVariantMap shares its data until one side is written to,
    // so later edits through the setters leave the source's entries as they were.
    return properties;
}

void COEXIFSUPPORT_SETEXIFSOFTWARE(QVariantMap* properties, const QString& software)
{
    // A null QString means no name; an empty but non-null one passes this test and is written.
    if (!properties || software.isNull() || !properties->contains(kCGImagePropertyTIFFDictionary))
        return;
    // toMap gives a separate map, so the new name reaches the image's dictionary only when the map
    // is put back under its key below. Taking the whole map first keeps the other TIFF entries.
    QVariantMap tiff = properties->value(kCGImagePropertyTIFFDictionary).toMap();
    tiff.insert(kCGImagePropertyTIFFSoftware, software);
    properties->insert(kCGImagePropertyTIFFDictionary, tiff);
}

void COEXIFSUPPORT_SETORIENTATIONPROPERTY(QVariantMap* properties, int orientation)
{
    // Replaces an earlier value or adds the key. The number goes in as given, widened to qlonglong
    // to match readers that take it out with toLongLong.
    if (properties)
        properties->insert(kCGImagePropertyOrientation, static_cast<qlonglong>(orientation));
}

QStringList COEXIFSUPPORT_CREATEEXIFKEYWORDARRAY()
{
    // Names to look up inside the EXIF sub-dictionary, not at the top level. The list is built
    // anew on each call, so a caller may change the one it gets.
    return {
        kCGImagePropertyExifExposureTime,
        kCGImagePropertyExifFNumber,
        kCGImagePropertyExifExposureProgram,
        kCGImagePropertyExifSpectralSensitivity,
        kCGImagePropertyExifISOSpeedRatings,
        kCGImagePropertyExifOECF,
        kCGImagePropertyExifVersion,
        kCGImagePropertyExifDateTimeOriginal,
        kCGImagePropertyExifDateTimeDigitized,
        kCGImagePropertyExifComponentsConfiguration,
        kCGImagePropertyExifCompressedBitsPerPixel,
        kCGImagePropertyExifShutterSpeedValue,
        kCGImagePropertyExifApertureValue,
        kCGImagePropertyExifBrightnessValue,
        kCGImagePropertyExifExposureBiasValue,
        kCGImagePropertyExifMaxApertureValue,
        kCGImagePropertyExifSubjectDistance,
        kCGImagePropertyExifMeteringMode,
        kCGImagePropertyExifLightSource,
        kCGImagePropertyExifFlash,
        kCGImagePropertyExifFocalLength,
        kCGImagePropertyExifSubjectArea,
        kCGImagePropertyExifMakerNote,
        kCGImagePropertyExifUserComment,
        kCGImagePropertyExifSubsecTime,
        kCGImagePropertyExifSubsecTimeOrginal,
        kCGImagePropertyExifSubsecTimeDigitized,
        kCGImagePropertyExifFlashPixVersion,
        kCGImagePropertyExifColorSpace,
        kCGImagePropertyExifPixelXDimension,
        kCGImagePropertyExifPixelYDimension,
        kCGImagePropertyExifRelatedSoundFile,
        kCGImagePropertyExifFlashEnergy,
        kCGImagePropertyExifSpatialFrequencyResponse,
        kCGImagePropertyExifFocalPlaneXResolution,
        kCGImagePropertyExifFocalPlaneYResolution,
        kCGImagePropertyExifFocalPlaneResolutionUnit,
        kCGImagePropertyExifSubjectLocation,
        kCGImagePropertyExifExposureIndex,
        kCGImagePropertyExifSensingMethod,
        kCGImagePropertyExifFileSource,
        kCGImagePropertyExifSceneType,
        kCGImagePropertyExifCFAPattern,
        kCGImagePropertyExifCustomRendered,
        kCGImagePropertyExifExposureMode,
        kCGImagePropertyExifWhiteBalance,
        kCGImagePropertyExifDigitalZoomRatio,
        kCGImagePropertyExifFocalLenIn35mmFilm,
        kCGImagePropertyExifSceneCaptureType,
        kCGImagePropertyExifGainControl,
        kCGImagePropertyExifContrast,
        kCGImagePropertyExifSaturation,
        kCGImagePropertyExifSharpness,
        kCGImagePropertyExifDeviceSettingDescription,
        kCGImagePropertyExifSubjectDistRange,
        kCGImagePropertyExifImageUniqueID,
        kCGImagePropertyExifGamma,
    };
}

QStringList COEXIFSUPPORT_CREATEEXIFAUXKEYWORDARRAY()
{
    // Kept apart from the EXIF list because these entries live in their own auxiliary
    // sub-dictionary.
    return {
        kCGImagePropertyExifAuxLensInfo,          kCGImagePropertyExifAuxLensModel,
        kCGImagePropertyExifAuxSerialNumber,      kCGImagePropertyExifAuxLensID,
        kCGImagePropertyExifAuxLensSerialNumber,  kCGImagePropertyExifAuxImageNumber,
        kCGImagePropertyExifAuxFlashCompensation, kCGImagePropertyExifAuxOwnerName,
        kCGImagePropertyExifAuxFirmware,
    };
}

QStringList COEXIFSUPPORT_CREATEEXIFDICTKEYWORDARRAY()
{
    // Top-level keys whose values are maps themselves. The orientation is absent because its value
    // is a plain number.
    return {
        kCGImagePropertyTIFFDictionary,       kCGImagePropertyExifDictionary, kCGImagePropertyExifAuxDictionary,
        kCGImagePropertyGPSDictionary,        kCGImagePropertyIPTCDictionary, kCGImagePropertyMakerCanonDictionary,
        kCGImagePropertyMakerNikonDictionary,
    };
}
