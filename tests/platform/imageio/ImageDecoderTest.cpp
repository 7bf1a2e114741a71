#include "platform/imageio/ImageDecoder.h"

#include "platform/imageio/UTType.h"
#include "support/testutils.h"

#include <QFileInfo>

#include <gtest/gtest.h>

// What the open panel lists as pictures: each format read, by our decoders,
// camera raw or Qt's plugins, and nothing that is not taken for a picture.
TEST(ImageDecoder, TheExtensionsReadAreEveryDecodersAndNameAPicture)
{
    const QStringList extensions = ImageDecoderExtensions();
    for (const char* fixture : {"jpeg-420.jpg", "format-alpha.png", "multipage.tif", "format.gif", "format.bmp",
                                "format.psd", "format.jp2", "format.webp"}) {
        const QString suffix = QFileInfo(QString::fromLatin1(fixture)).suffix();
        EXPECT_TRUE(extensions.contains(suffix)) << fixture;
        const QByteArray data = testsupport::fileContents(testsupport::fixturePath(QString::fromLatin1(fixture)));
        EXPECT_NE(ImageDecoderCreate(data, suffix), nullptr) << fixture;
    }
    for (const char* also : {"jpeg", "tiff", "j2k", "cr2", "nef", "dng"})
        EXPECT_TRUE(extensions.contains(QLatin1String(also))) << also;
    // PICT is named in the table of formats, but nothing reads it.
    for (const char* other : {"pdf", "lumavista", "txt", "pict", "pct"})
        EXPECT_FALSE(extensions.contains(QLatin1String(other))) << other;
    for (const QString& extension : extensions) {
        EXPECT_EQ(extension, extension.toLower());
        EXPECT_FALSE(extension.contains(QLatin1Char('.'))) << extension.toStdString();
        EXPECT_EQ(extensions.count(extension), 1) << extension.toStdString();
        EXPECT_TRUE(UTTypeConformsTo(UTTypeCreatePreferredIdentifierForTag(UTTagClass::FilenameExtension, extension),
                                     kUTTypeImage))
            << extension.toStdString();
    }
}
