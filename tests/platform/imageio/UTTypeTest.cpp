/*
 * Checks how file extensions and four-character codes are looked up as type identifiers, and how
 * one identifier is tested for conformance to another. The first two tests pass each identifier
 * they look up on to UTTypeConformsTo, so the lookup table and the parent relations are checked
 * together. An unknown tag is expected to give an empty identifier, which in turn conforms to
 * nothing it is tested against.
 */
#include "platform/imageio/UTType.h"

#include <gtest/gtest.h>

TEST(UTType, IdentifiesExtensions)
{
    struct Case {
        const char* extension;
        QString identifier;
        bool image;
    };
    const Case cases[] = {
        {"jpg", kUTTypeJPEG, true},        {"JPG", kUTTypeJPEG, true},
        {"jpeg", kUTTypeJPEG, true},       {"png", kUTTypePNG, true},
        {"tif", kUTTypeTIFF, true},        {"gif", kUTTypeGIF, true},
        {"bmp", kUTTypeBMP, true},         {"pct", kUTTypePICT, true},
        {"jp2", kUTTypeJPEG2000, true},    {"psd", kUTTypePhotoshop, true},
        {"webp", kUTTypeWebP, true},       {"pdf", kUTTypePDF, false},
        {"txt", kUTTypePlainText, false},  {"lumavista", QStringLiteral("com.qor.lumavista"), false},
        {"xyz-unknown", QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const QString id =
            UTTypeCreatePreferredIdentifierForTag(UTTagClass::FilenameExtension, QString::fromLatin1(c.extension));
        // QString compares null and empty as equal, so the unknown extension passes with either.
        EXPECT_EQ(id, c.identifier);
        EXPECT_EQ(UTTypeConformsTo(id, kUTTypeImage), c.image);
    }
}

TEST(UTType, CameraRawIsAnImageButNoTiff)
{
    // Camera raw files commonly build on the TIFF container, yet they must not pass as TIFF.
    for (const char* extension : {"cr2", "nef", "dng", "arw"}) {
        SCOPED_TRACE(extension);
        const QString id =
            UTTypeCreatePreferredIdentifierForTag(UTTagClass::FilenameExtension, QString::fromLatin1(extension));
        EXPECT_TRUE(UTTypeConformsTo(id, kUTTypeRawImage));
        EXPECT_TRUE(UTTypeConformsTo(id, kUTTypeImage));
        EXPECT_FALSE(UTTypeConformsTo(id, kUTTypeTIFF));
    }
}

TEST(UTType, ConformsAlongItsParents)
{
    EXPECT_TRUE(UTTypeConformsTo(kUTTypePNG, kUTTypePNG));
    EXPECT_TRUE(UTTypeConformsTo(kUTTypePNG, kUTTypeData));
    // Conformance runs from child to parent only.
    EXPECT_FALSE(UTTypeConformsTo(kUTTypeImage, kUTTypePNG));
    EXPECT_FALSE(UTTypeConformsTo(kUTTypePDF, kUTTypeImage));
    EXPECT_FALSE(UTTypeConformsTo(QString(), kUTTypeImage));
    EXPECT_FALSE(UTTypeConformsTo(kUTTypePNG, QString()));
    // The third argument restricts the lookup: PNG does not conform to PDF, so nothing is found.
    EXPECT_EQ(UTTypeCreatePreferredIdentifierForTag(UTTagClass::FilenameExtension, "png", kUTTypePDF), QString());
}

TEST(UTType, IdentifiesTypeCodes)
{
    EXPECT_EQ(UTCreateStringForOSType(FOUR_CHAR_CODE("TIFF")), QStringLiteral("TIFF"));
    EXPECT_TRUE(UTCreateStringForOSType(0).isNull());
    EXPECT_EQ(UTTypeCreatePreferredIdentifierForTag(UTTagClass::OSType, "TIFF"), kUTTypeTIFF);
    // Codes are four characters long, so the trailing space belongs to the tag.
    EXPECT_EQ(UTTypeCreatePreferredIdentifierForTag(UTTagClass::OSType, "PDF "), kUTTypePDF);
    EXPECT_EQ(UTTypeCreatePreferredIdentifierForTag(UTTagClass::OSType, "zzzz"), QString());
    EXPECT_EQ(UTTypeCopyPreferredTagWithClass(kUTTypeJPEG, UTTagClass::FilenameExtension), QStringLiteral("jpeg"));
}
