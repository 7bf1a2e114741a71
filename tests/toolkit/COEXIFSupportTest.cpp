/*
 * Checks the helpers that prepare image metadata for writing and that list the known EXIF keys.
 * Properties are read from fixture images into a QVariantMap, a copy is extracted, and the
 * software name and orientation are set in that copy while the source map is compared to prove it
 * stays as it was. The key lists are pinned by length, by their first and last entries and, for
 * the dictionary names, in full.
 */
#include "toolkit/COEXIFSupport.h"

#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/CGImageSource.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

namespace {

std::optional<QVariantMap> propertiesOf(const char* fixture)
{
    return CGImageSourceCopyPropertiesAtIndex(
        CGImageSourceCreateWithURL(QUrl::fromLocalFile(testsupport::fixturePath(QString::fromLatin1(fixture)))), 0);
}

} // namespace

TEST(COEXIFSupport, PreparesTheIntakeDictionary)
{
    const auto source = propertiesOf("metadata.jpg");
    ASSERT_TRUE(source);
    auto copy = COEXIFSUPPORT_EXTRACTEXIFFROMDICTIONARY(source);
    ASSERT_TRUE(copy);
    // The software name goes into the nested TIFF dictionary, so the setter has to keep that
    // dictionary's other entries, such as the camera make checked below.
    COEXIFSUPPORT_SETEXIFSOFTWARE(&*copy, QStringLiteral("qo/r luma vista 2.1.2"));
    COEXIFSUPPORT_SETORIENTATIONPROPERTY(&*copy, 1);
    const QVariantMap tiff = copy->value(kCGImagePropertyTIFFDictionary).toMap();
    EXPECT_EQ(tiff.value(kCGImagePropertyTIFFSoftware), QVariant(QStringLiteral("qo/r luma vista 2.1.2")));
    EXPECT_EQ(tiff.value(kCGImagePropertyTIFFMake), QVariant(QStringLiteral("Qor Camera Works")));
    EXPECT_EQ(copy->value(kCGImagePropertyOrientation), QVariant(1ll));
    // The source keeps its own values.
    EXPECT_EQ(source->value(kCGImagePropertyTIFFDictionary).toMap().value(kCGImagePropertyTIFFSoftware),
              QVariant(QStringLiteral("Original Software 1.0")));
    EXPECT_EQ(copy->value(kCGImagePropertyExifDictionary), source->value(kCGImagePropertyExifDictionary));
}

TEST(COEXIFSupport, MakesNoTiffDictionary)
{
    const auto png = propertiesOf("alpha-half.png");
    ASSERT_TRUE(png);
    // This map has no TIFF dictionary. The setter must leave it equal to the original rather than
    // create a dictionary to hold the name.
    QVariantMap copy = *png;
    COEXIFSUPPORT_SETEXIFSOFTWARE(&copy, QStringLiteral("qo/r luma vista 2.1.2"));
    EXPECT_EQ(copy, *png);
    // A null map pointer is accepted and does nothing.
    COEXIFSUPPORT_SETEXIFSOFTWARE(nullptr, QStringLiteral("x"));
    COEXIFSUPPORT_SETEXIFSOFTWARE(&copy, QString());
    EXPECT_EQ(copy, *png);
    EXPECT_FALSE(COEXIFSUPPORT_EXTRACTEXIFFROMDICTIONARY(std::nullopt));
}

TEST(COEXIFSupport, ListsTheKeysInOrder)
{
    const QStringList exif = COEXIFSUPPORT_CREATEEXIFKEYWORDARRAY();
    ASSERT_EQ(exif.size(), 57);
    EXPECT_EQ(exif.first(), QStringLiteral("ExposureTime"));
    EXPECT_EQ(exif.last(), QStringLiteral("Gamma"));
    // removeDuplicates changes the list it is called on and returns how many entries it dropped,
    // so it runs on a temporary copy and 0 means that all keys differ.
    EXPECT_EQ(QStringList(exif).removeDuplicates(), 0);
    const QStringList aux = COEXIFSUPPORT_CREATEEXIFAUXKEYWORDARRAY();
    ASSERT_EQ(aux.size(), 9);
    EXPECT_EQ(aux.first(), QStringLiteral("LensInfo"));
    EXPECT_EQ(aux.last(), QStringLiteral("Firmware"));
    EXPECT_EQ(COEXIFSUPPORT_CREATEEXIFDICTKEYWORDARRAY(),
              QStringList({"{TIFF}", "{Exif}", "{ExifAux}", "{GPS}", "{IPTC}", "{MakerCanon}", "{MakerNikon}"}));
}
