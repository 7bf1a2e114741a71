/*
 * Gives the writers and readers of image properties one set of strings to agree on, so that a
 * misspelt key fails to compile instead of missing at run time. CGImageSource.cpp starts from the
 * dictionaries of the metadata reader, adjusts entries of {TIFF} and {Exif} to the upright
 * picture, puts those maps back, and then writes the top-level values over them. Look-up is by
 * exact text, case included, and the same text can occur in several dictionaries, so a key has a
 * meaning only together with the map it is used in. The constants are inline, so every file that
 * includes them shares one object for each.
 */
#pragma once
// Keys of the image property dictionary (a QVariantMap): top-level keys and the
// sub-dictionaries of the metadata families, each itself a QVariantMap, named
// and spelled as the platform's image properties are. Values keep their kinds:
// integers as qlonglong, reals as double, Booleans as bool, texts as QString,
// raw bytes as QByteArray, arrays as QVariantList, sub-dictionaries as QVariantMap.

#include <QString>

// Top level and sub-dictionaries
inline const QString kCGImagePropertyOrientation = QStringLiteral("Orientation");
// Width of the upright picture, taken from the decoder's header and not from the Exif sizes. A
// picture stored as 4000 by 3000 whose orientation swaps the axes gets 3000 here and 4000 as its
// height.
inline const QString kCGImagePropertyPixelWidth = QStringLiteral("PixelWidth");
inline const QString kCGImagePropertyPixelHeight = QStringLiteral("PixelHeight");
// Taken from the metadata if it has a resolution, else from the header, else 72. It follows the
// upright axes: 300 by 150 as stored becomes 150 here and 300 for the height when the orientation
// swaps them.
inline const QString kCGImagePropertyDPIWidth = QStringLiteral("DPIWidth");
inline const QString kCGImagePropertyDPIHeight = QStringLiteral("DPIHeight");
// Written for each picture with a header, false as well as true, unlike IsIndexed.
inline const QString kCGImagePropertyHasAlpha = QStringLiteral("HasAlpha");
// The header's depth is cast to qlonglong before it is stored, so that the QVariant has the
// integer kind that readers of the map expect.
inline const QString kCGImagePropertyDepth = QStringLiteral("Depth");
// colorModel in CGImageSource.cpp tests the CMYK flag first, then the grey one, and falls back to
// RGB. A header with both flags set is therefore reported as CMYK, and one with neither as RGB.
inline const QString kCGImagePropertyColorModel = QStringLiteral("ColorModel");
// Not set by propertyDictionary itself: it is present if the metadata reader's dictionaries carry
// it, so a reader must be ready for its absence.
inline const QString kCGImagePropertyProfileName = QStringLiteral("ProfileName");
inline const QString kCGImagePropertyIsFloat = QStringLiteral("IsFloat");
// Written only when the header says the picture is indexed. A missing entry means no, which
// toBool() on the missing value gives as well.
inline const QString kCGImagePropertyIsIndexed = QStringLiteral("IsIndexed");
// The braces are part of the key. toMap() hands out a copy, so a changed sub-dictionary must be
// inserted again under this key or the change is lost. uprightDictionaries does so only if an
// orientation entry was there, and thus adds no empty {TIFF} to a picture without one.
inline const QString kCGImagePropertyTIFFDictionary = QStringLiteral("{TIFF}");
// Put back by uprightDictionaries only when the axes swap and both pixel dimensions are present;
// otherwise it passes through as the metadata reader made it.
inline const QString kCGImagePropertyExifDictionary = QStringLiteral("{Exif}");
inline const QString kCGImagePropertyExifAuxDictionary = QStringLiteral("{ExifAux}");
// Passes through uprightDictionaries unchanged, as do {ExifAux}, {IPTC} and the maker
// dictionaries.
inline const QString kCGImagePropertyGPSDictionary = QStringLiteral("{GPS}");
inline const QString kCGImagePropertyIPTCDictionary = QStringLiteral("{IPTC}");
// No constants for the entries inside the two maker dictionaries are declared here.
inline const QString kCGImagePropertyMakerCanonDictionary = QStringLiteral("{MakerCanon}");
inline const QString kCGImagePropertyMakerNikonDictionary = QStringLiteral("{MakerNikon}");

// Values of kCGImagePropertyColorModel
inline const QString kCGImagePropertyColorModelRGB = QStringLiteral("RGB");
inline const QString kCGImagePropertyColorModelGray = QStringLiteral("Gray");
// Tells how the file stores its colours, by a flag of the header, without decoding a pixel. The
// decoded image may differ, as one with a valid colour space other than sRGB is converted to sRGB.
inline const QString kCGImagePropertyColorModelCMYK = QStringLiteral("CMYK");
inline const QString kCGImagePropertyColorModelLab = QStringLiteral("Lab");

// {TIFF}
inline const QString kCGImagePropertyTIFFCompression = QStringLiteral("Compression");
// Does not decide ColorModel, which comes from the flags of the decoder's header.
inline const QString kCGImagePropertyTIFFPhotometricInterpretation = QStringLiteral("PhotometricInterpretation");
inline const QString kCGImagePropertyTIFFDocumentName = QStringLiteral("DocumentName");
inline const QString kCGImagePropertyTIFFImageDescription = QStringLiteral("ImageDescription");
inline const QString kCGImagePropertyTIFFMake = QStringLiteral("Make");
inline const QString kCGImagePropertyTIFFModel = QStringLiteral("Model");
// Same text as the top-level orientation key, but in its own map. A value found here is replaced
// by 1, and none is added where there was none. A stored 6 left in place would make a reader that
// obeys it turn the upright pixels a second time.
inline const QString kCGImagePropertyTIFFOrientation = QStringLiteral("Orientation");
// Left on the stored axes: of the {TIFF} entries, uprightDictionaries changes only the
// orientation. DPIWidth is the value that follows the upright picture.
inline const QString kCGImagePropertyTIFFXResolution = QStringLiteral("XResolution");
inline const QString kCGImagePropertyTIFFYResolution = QStringLiteral("YResolution");
// The two resolutions cannot be read without this unit. In TIFF, 2 is the inch and 3 the
// centimetre, so 118 with unit 3 is 118 × 2.54, about 300 dots per inch.
inline const QString kCGImagePropertyTIFFResolutionUnit = QStringLiteral("ResolutionUnit");
inline const QString kCGImagePropertyTIFFSoftware = QStringLiteral("Software");
inline const QString kCGImagePropertyTIFFTransferFunction = QStringLiteral("TransferFunction");
inline const QString kCGImagePropertyTIFFDateTime = QStringLiteral("DateTime");
inline const QString kCGImagePropertyTIFFArtist = QStringLiteral("Artist");
inline const QString kCGImagePropertyTIFFHostComputer = QStringLiteral("HostComputer");
inline const QString kCGImagePropertyTIFFCopyright = QStringLiteral("Copyright");
inline const QString kCGImagePropertyTIFFWhitePoint = QStringLiteral("WhitePoint");
inline const QString kCGImagePropertyTIFFPrimaryChromaticities = QStringLiteral("PrimaryChromaticities");

// {Exif}
inline const QString kCGImagePropertyExifExposureTime = QStringLiteral("ExposureTime");
// The f-number itself, unlike ApertureValue, which is logarithmic.
inline const QString kCGImagePropertyExifFNumber = QStringLiteral("FNumber");
inline const QString kCGImagePropertyExifExposureProgram = QStringLiteral("ExposureProgram");
inline const QString kCGImagePropertyExifSpectralSensitivity = QStringLiteral("SpectralSensitivity");
inline const QString kCGImagePropertyExifISOSpeedRatings = QStringLiteral("ISOSpeedRatings");
inline const QString kCGImagePropertyExifOECF = QStringLiteral("OECF");
inline const QString kCGImagePropertyExifVersion = QStringLiteral("ExifVersion");
inline const QString kCGImagePropertyExifDateTimeOriginal = QStringLiteral("DateTimeOriginal");
inline const QString kCGImagePropertyExifDateTimeDigitized = QStringLiteral("DateTimeDigitized");
inline const QString kCGImagePropertyExifComponentsConfiguration = QStringLiteral("ComponentsConfiguration");
inline const QString kCGImagePropertyExifCompressedBitsPerPixel = QStringLiteral("CompressedBitsPerPixel");
// Logarithmic in Exif, not seconds: the exposure time is 2 to the power of minus this value, so 7
// means 1/128 s. ExposureTime holds the seconds directly.
inline const QString kCGImagePropertyExifShutterSpeedValue = QStringLiteral("ShutterSpeedValue");
// Logarithmic in Exif: the f-number is 2 to the power of half this value, so 4 means f/4 and 6
// means f/8.
inline const QString kCGImagePropertyExifApertureValue = QStringLiteral("ApertureValue");
inline const QString kCGImagePropertyExifBrightnessValue = QStringLiteral("BrightnessValue");
inline const QString kCGImagePropertyExifExposureBiasValue = QStringLiteral("ExposureBiasValue");
inline const QString kCGImagePropertyExifMaxApertureValue = QStringLiteral("MaxApertureValue");
inline const QString kCGImagePropertyExifSubjectDistance = QStringLiteral("SubjectDistance");
inline const QString kCGImagePropertyExifMeteringMode = QStringLiteral("MeteringMode");
inline const QString kCGImagePropertyExifLightSource = QStringLiteral("LightSource");
// A set of bits in Exif, of which the lowest tells whether the flash fired. 9 (8 + 1) means fired
// and 16 means not fired, so test that bit and not whether the value is zero.
inline const QString kCGImagePropertyExifFlash = QStringLiteral("Flash");
inline const QString kCGImagePropertyExifFocalLength = QStringLiteral("FocalLength");
// Coordinates on the picture as stored. uprightDictionaries does not turn them, so they need the
// stored orientation before they can be laid over the upright pixels.
inline const QString kCGImagePropertyExifSubjectArea = QStringLiteral("SubjectArea");
inline const QString kCGImagePropertyExifMakerNote = QStringLiteral("MakerNote");
inline const QString kCGImagePropertyExifUserComment = QStringLiteral("UserComment");
// Digits after the decimal point of the {TIFF} DateTime, which has whole seconds. Keep them as
// text: "05" is 0.05 s, and turning it into the integer 5 loses the zero. The key is spelled with
// a small s in "sec", and the look-up minds the case.
inline const QString kCGImagePropertyExifSubsecTime = QStringLiteral("SubsecTime");
inline const QString kCGImagePropertyExifSubsecTimeOrginal = QStringLiteral("SubsecTimeOriginal");
inline const QString kCGImagePropertyExifSubsecTimeDigitized = QStringLiteral("SubsecTimeDigitized");
inline const QString kCGImagePropertyExifFlashPixVersion = QStringLiteral("FlashPixVersion");
// Describes the stored data. The conversion to sRGB goes by the colour space attached to the
// decoded image, not by this entry.
inline const QString kCGImagePropertyExifColorSpace = QStringLiteral("ColorSpace");
// Exchanged with PixelYDimension when the orientation swaps the axes, so 4000 and 3000 become 3000
// and 4000. Both must be present: a lone one keeps its stored value, as there is nothing to
// exchange it with.
inline const QString kCGImagePropertyExifPixelXDimension = QStringLiteral("PixelXDimension");
inline const QString kCGImagePropertyExifPixelYDimension = QStringLiteral("PixelYDimension");
inline const QString kCGImagePropertyExifRelatedSoundFile = QStringLiteral("RelatedSoundFile");
inline const QString kCGImagePropertyExifFlashEnergy = QStringLiteral("FlashEnergy");
inline const QString kCGImagePropertyExifSpatialFrequencyResponse = QStringLiteral("SpatialFrequencyResponse");
inline const QString kCGImagePropertyExifFocalPlaneXResolution = QStringLiteral("FocalPlaneXResolution");
inline const QString kCGImagePropertyExifFocalPlaneYResolution = QStringLiteral("FocalPlaneYResolution");
// The unit of the two focal plane resolutions alone; the {TIFF} ResolutionUnit does not apply to
// them.
inline const QString kCGImagePropertyExifFocalPlaneResolutionUnit = QStringLiteral("FocalPlaneResolutionUnit");
inline const QString kCGImagePropertyExifSubjectLocation = QStringLiteral("SubjectLocation");
inline const QString kCGImagePropertyExifExposureIndex = QStringLiteral("ExposureIndex");
inline const QString kCGImagePropertyExifSensingMethod = QStringLiteral("SensingMethod");
inline const QString kCGImagePropertyExifFileSource = QStringLiteral("FileSource");
inline const QString kCGImagePropertyExifSceneType = QStringLiteral("SceneType");
inline const QString kCGImagePropertyExifCFAPattern = QStringLiteral("CFAPattern");
inline const QString kCGImagePropertyExifCustomRendered = QStringLiteral("CustomRendered");
inline const QString kCGImagePropertyExifExposureMode = QStringLiteral("ExposureMode");
inline const QString kCGImagePropertyExifWhiteBalance = QStringLiteral("WhiteBalance");
inline const QString kCGImagePropertyExifDigitalZoomRatio = QStringLiteral("DigitalZoomRatio");
// The key text is shorter than the Exif tag name FocalLengthIn35mmFilm, so a look-up by the tag
// name finds nothing. In Exif, 0 here means unknown, not a length.
inline const QString kCGImagePropertyExifFocalLenIn35mmFilm = QStringLiteral("FocalLenIn35mmFilm");
inline const QString kCGImagePropertyExifSceneCaptureType = QStringLiteral("SceneCaptureType");
inline const QString kCGImagePropertyExifGainControl = QStringLiteral("GainControl");
inline const QString kCGImagePropertyExifContrast = QStringLiteral("Contrast");
inline const QString kCGImagePropertyExifSaturation = QStringLiteral("Saturation");
inline const QString kCGImagePropertyExifSharpness = QStringLiteral("Sharpness");
inline const QString kCGImagePropertyExifDeviceSettingDescription = QStringLiteral("DeviceSettingDescription");
// Also shortened, from the tag name SubjectDistanceRange.
inline const QString kCGImagePropertyExifSubjectDistRange = QStringLiteral("SubjectDistRange");
inline const QString kCGImagePropertyExifImageUniqueID = QStringLiteral("ImageUniqueID");
inline const QString kCGImagePropertyExifGamma = QStringLiteral("Gamma");
inline const QString kCGImagePropertyExifCameraOwnerName = QStringLiteral("CameraOwnerName");
inline const QString kCGImagePropertyExifBodySerialNumber = QStringLiteral("BodySerialNumber");
inline const QString kCGImagePropertyExifLensSpecification = QStringLiteral("LensSpecification");
inline const QString kCGImagePropertyExifLensMake = QStringLiteral("LensMake");
inline const QString kCGImagePropertyExifLensModel = QStringLiteral("LensModel");
inline const QString kCGImagePropertyExifLensSerialNumber = QStringLiteral("LensSerialNumber");

// {ExifAux}
inline const QString kCGImagePropertyExifAuxLensInfo = QStringLiteral("LensInfo");
// Same text as the lens model key of {Exif}, as is LensSerialNumber below. Merging the two
// dictionaries into one map would let one value overwrite the other.
inline const QString kCGImagePropertyExifAuxLensModel = QStringLiteral("LensModel");
inline const QString kCGImagePropertyExifAuxSerialNumber = QStringLiteral("SerialNumber");
inline const QString kCGImagePropertyExifAuxLensID = QStringLiteral("LensID");
inline const QString kCGImagePropertyExifAuxLensSerialNumber = QStringLiteral("LensSerialNumber");
inline const QString kCGImagePropertyExifAuxImageNumber = QStringLiteral("ImageNumber");
inline const QString kCGImagePropertyExifAuxFlashCompensation = QStringLiteral("FlashCompensation");
inline const QString kCGImagePropertyExifAuxOwnerName = QStringLiteral("OwnerName");
inline const QString kCGImagePropertyExifAuxFirmware = QStringLiteral("Firmware");

// {GPS}
inline const QString kCGImagePropertyGPSVersion = QStringLiteral("GPSVersion");
// The keys from here on drop the "GPS" that begins the Exif tag names, while the version key above
// keeps it.
inline const QString kCGImagePropertyGPSLatitudeRef = QStringLiteral("LatitudeRef");
// Exif stores it without a sign, the hemisphere being in LatitudeRef: 33.5 with "S" is -33.5. Read
// both, or southern places land in the north.
inline const QString kCGImagePropertyGPSLatitude = QStringLiteral("Latitude");
inline const QString kCGImagePropertyGPSLongitudeRef = QStringLiteral("LongitudeRef");
// Works like the latitude, with "W" for the negative side: 122.4 with "W" is -122.4.
inline const QString kCGImagePropertyGPSLongitude = QStringLiteral("Longitude");
// A number in Exif, not a letter as for latitude and longitude: 0 is above sea level and 1 below,
// so an altitude of 30 with 1 is -30 m.
inline const QString kCGImagePropertyGPSAltitudeRef = QStringLiteral("AltitudeRef");
inline const QString kCGImagePropertyGPSAltitude = QStringLiteral("Altitude");
inline const QString kCGImagePropertyGPSTimeStamp = QStringLiteral("TimeStamp");
inline const QString kCGImagePropertyGPSSatellites = QStringLiteral("Satellites");
inline const QString kCGImagePropertyGPSStatus = QStringLiteral("Status");
inline const QString kCGImagePropertyGPSMeasureMode = QStringLiteral("MeasureMode");
inline const QString kCGImagePropertyGPSDOP = QStringLiteral("DOP");
// Gives the unit of Speed: K for km/h, M for miles per hour, N for knots. A speed of 10 with N is
// 18.52 km/h.
inline const QString kCGImagePropertyGPSSpeedRef = QStringLiteral("SpeedRef");
inline const QString kCGImagePropertyGPSSpeed = QStringLiteral("Speed");
inline const QString kCGImagePropertyGPSTrackRef = QStringLiteral("TrackRef");
inline const QString kCGImagePropertyGPSTrack = QStringLiteral("Track");
inline const QString kCGImagePropertyGPSImgDirectionRef = QStringLiteral("ImgDirectionRef");
inline const QString kCGImagePropertyGPSImgDirection = QStringLiteral("ImgDirection");
inline const QString kCGImagePropertyGPSMapDatum = QStringLiteral("MapDatum");
inline const QString kCGImagePropertyGPSDestLatitudeRef = QStringLiteral("DestLatitudeRef");
inline const QString kCGImagePropertyGPSDestLatitude = QStringLiteral("DestLatitude");
inline const QString kCGImagePropertyGPSDestLongitudeRef = QStringLiteral("DestLongitudeRef");
inline const QString kCGImagePropertyGPSDestLongitude = QStringLiteral("DestLongitude");
inline const QString kCGImagePropertyGPSDestBearingRef = QStringLiteral("DestBearingRef");
inline const QString kCGImagePropertyGPSDestBearing = QStringLiteral("DestBearing");
inline const QString kCGImagePropertyGPSDestDistanceRef = QStringLiteral("DestDistanceRef");
inline const QString kCGImagePropertyGPSDestDistance = QStringLiteral("DestDistance");
inline const QString kCGImagePropertyGPSProcessingMethod = QStringLiteral("ProcessingMethod");
inline const QString kCGImagePropertyGPSAreaInformation = QStringLiteral("AreaInformation");
// The UTC date that belongs to TimeStamp. Do not pair that time with the date of DateTimeOriginal,
// which is the camera's: 23:30 at two hours behind UTC is 01:30 on the next day here.
inline const QString kCGImagePropertyGPSDateStamp = QStringLiteral("DateStamp");
inline const QString kCGImagePropertyGPSDifferental = QStringLiteral("Differental");

// {IPTC}
inline const QString kCGImagePropertyIPTCObjectTypeReference = QStringLiteral("ObjectTypeReference");
inline const QString kCGImagePropertyIPTCObjectAttributeReference = QStringLiteral("ObjectAttributeReference");
inline const QString kCGImagePropertyIPTCObjectName = QStringLiteral("ObjectName");
inline const QString kCGImagePropertyIPTCEditStatus = QStringLiteral("EditStatus");
inline const QString kCGImagePropertyIPTCEditorialUpdate = QStringLiteral("EditorialUpdate");
inline const QString kCGImagePropertyIPTCUrgency = QStringLiteral("Urgency");
inline const QString kCGImagePropertyIPTCSubjectReference = QStringLiteral("SubjectReference");
inline const QString kCGImagePropertyIPTCCategory = QStringLiteral("Category");
inline const QString kCGImagePropertyIPTCSupplementalCategory = QStringLiteral("SupplementalCategory");
inline const QString kCGImagePropertyIPTCFixtureIdentifier = QStringLiteral("FixtureIdentifier");
// IPTC lets this field repeat, so one picture can have several keywords.
inline const QString kCGImagePropertyIPTCKeywords = QStringLiteral("Keywords");
inline const QString kCGImagePropertyIPTCContentLocationCode = QStringLiteral("ContentLocationCode");
inline const QString kCGImagePropertyIPTCContentLocationName = QStringLiteral("ContentLocationName");
inline const QString kCGImagePropertyIPTCReleaseDate = QStringLiteral("ReleaseDate");
inline const QString kCGImagePropertyIPTCReleaseTime = QStringLiteral("ReleaseTime");
inline const QString kCGImagePropertyIPTCExpirationDate = QStringLiteral("ExpirationDate");
inline const QString kCGImagePropertyIPTCExpirationTime = QStringLiteral("ExpirationTime");
inline const QString kCGImagePropertyIPTCSpecialInstructions = QStringLiteral("SpecialInstructions");
inline const QString kCGImagePropertyIPTCActionAdvised = QStringLiteral("ActionAdvised");
inline const QString kCGImagePropertyIPTCReferenceService = QStringLiteral("ReferenceService");
inline const QString kCGImagePropertyIPTCReferenceDate = QStringLiteral("ReferenceDate");
inline const QString kCGImagePropertyIPTCReferenceNumber = QStringLiteral("ReferenceNumber");
// IPTC keeps date and time in separate fields, so a full moment needs TimeCreated too.
inline const QString kCGImagePropertyIPTCDateCreated = QStringLiteral("DateCreated");
inline const QString kCGImagePropertyIPTCTimeCreated = QStringLiteral("TimeCreated");
inline const QString kCGImagePropertyIPTCDigitalCreationDate = QStringLiteral("DigitalCreationDate");
inline const QString kCGImagePropertyIPTCDigitalCreationTime = QStringLiteral("DigitalCreationTime");
inline const QString kCGImagePropertyIPTCOriginatingProgram = QStringLiteral("OriginatingProgram");
inline const QString kCGImagePropertyIPTCProgramVersion = QStringLiteral("ProgramVersion");
inline const QString kCGImagePropertyIPTCObjectCycle = QStringLiteral("ObjectCycle");
// The hyphen belongs to the key although the constant's name has none, as in Sub-location below.
inline const QString kCGImagePropertyIPTCByline = QStringLiteral("By-line");
inline const QString kCGImagePropertyIPTCBylineTitle = QStringLiteral("By-lineTitle");
inline const QString kCGImagePropertyIPTCCity = QStringLiteral("City");
inline const QString kCGImagePropertyIPTCSubLocation = QStringLiteral("Sub-location");
// The slash is a plain character of one key, here and in the keys below that have one; it does not
// lead into a nested map.
inline const QString kCGImagePropertyIPTCProvinceState = QStringLiteral("Province/State");
inline const QString kCGImagePropertyIPTCCountryPrimaryLocationCode = QStringLiteral("Country/PrimaryLocationCode");
inline const QString kCGImagePropertyIPTCCountryPrimaryLocationName = QStringLiteral("Country/PrimaryLocationName");
inline const QString kCGImagePropertyIPTCOriginalTransmissionReference =
    QStringLiteral("OriginalTransmissionReference");
inline const QString kCGImagePropertyIPTCHeadline = QStringLiteral("Headline");
inline const QString kCGImagePropertyIPTCCredit = QStringLiteral("Credit");
inline const QString kCGImagePropertyIPTCSource = QStringLiteral("Source");
inline const QString kCGImagePropertyIPTCCopyrightNotice = QStringLiteral("CopyrightNotice");
inline const QString kCGImagePropertyIPTCContact = QStringLiteral("Contact");
inline const QString kCGImagePropertyIPTCCaptionAbstract = QStringLiteral("Caption/Abstract");
inline const QString kCGImagePropertyIPTCWriterEditor = QStringLiteral("Writer/Editor");
inline const QString kCGImagePropertyIPTCImageType = QStringLiteral("ImageType");
// Not the number that tells how to turn the pixels. It is left as read when the {TIFF} orientation
// is set to 1.
inline const QString kCGImagePropertyIPTCImageOrientation = QStringLiteral("ImageOrientation");
inline const QString kCGImagePropertyIPTCLanguageIdentifier = QStringLiteral("LanguageIdentifier");
