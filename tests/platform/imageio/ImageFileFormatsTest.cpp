// Laws over the whole table of image file formats: each format written reads
// back as itself, and each name a format claims leads back to it.

#include "platform/imageio/ImageFileFormats.h"

#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/CGImageSource.h"
#include "platform/imageio/CGPDFDocument.h"
#include "platform/imageio/ImageDestination.h"
#include "platform/imageio/ImageFileExtensions.h"

#include "support/testutils.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace testsupport;

namespace {

struct ReadBack {
    QString type;
    QImage image;
};

QByteArray written(const ImageFileFormat& format, const CGImageRef& image, bool alpha)
{
    QByteArray bytes;
    auto destination = CGImageDestinationCreateWithData(bytes, format.type.identifier, 1);
    CGImageDestinationAddImage(
        destination, image,
        {{kCGImagePropertyDPIWidth, 72.0}, {kCGImagePropertyDPIHeight, 72.0}, {kCGImagePropertyHasAlpha, alpha}});
    EXPECT_TRUE(CGImageDestinationFinalize(destination));
    return bytes;
}

// As the system reads a file: an image through the image source, a document
// (PDF, the one format that is no image) as its first page at 72 dpi.
ReadBack readBack(const QByteArray& bytes, const QString& type)
{
    if (!UTTypeConformsTo(type, kUTTypeImage)) {
        const CGPDFPageRef page = CGPDFDocumentGetPage(CGPDFDocumentCreateWithData(bytes), 1);
        if (!page)
            return {};
        const CGSize points = CGPDFPageGetBoxRect(page, kCGPDFMediaBox).size;
        return {kUTTypePDF, CGPDFPageRenderLowerLeft(page, QSize(qRound(points.width), qRound(points.height)))};
    }
    const CGImageSourceRef source = CGImageSourceCreateWithData(bytes);
    const CGImageRef image = CGImageSourceCreateImageAtIndex(source, 0);
    return {CGImageSourceGetType(source), image ? image->qimage() : QImage()};
}

// Opaque, red along x and green along y, changing smoothly: a palette or a
// lossy coder comes close to it on average, while a flipped or shifted
// picture or swapped channels are far off.
QImage smoothPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / (width - 1), y * 255 / (height - 1), 40 + (x + y) * 2));
    return picture;
}

bool translucent(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) < 255)
                return true;
    return false;
}

std::vector<const ImageFileFormat*> writtenFormats()
{
    std::vector<const ImageFileFormat*> writable;
    for (const ImageFileFormat& format : imageFileFormats())
        if (format.writing)
            writable.push_back(&format);
    return writable;
}

} // namespace

// Size and colours come back (lossy formats close on average); alpha comes
// back translucent exactly where it was asked for and the format keeps it.
TEST(ImageFileFormats, EachWrittenFormatReadsBackAsItself)
{
    const QImage opaque = smoothPicture(47, 33);
    const QImage withAlpha = gradientImage(47, 33);
    ASSERT_FALSE(writtenFormats().empty());
    for (const ImageFileFormat* format : writtenFormats()) {
        const QString& type = format->type.identifier;
        SCOPED_TRACE(type.toStdString());
        const ReadBack colours = readBack(written(*format, CGImageCreateWithQImage(opaque), true), type);
        EXPECT_EQ(colours.type, type);
        ASSERT_EQ(colours.image.size(), opaque.size());
        EXPECT_LE(meanChannelDifference(colours.image, opaque), 8.0);
        for (const bool alpha : {true, false}) {
            SCOPED_TRACE(alpha ? "asked for alpha" : "no alpha");
            const ReadBack read = readBack(written(*format, CGImageCreateWithQImage(withAlpha), alpha), type);
            ASSERT_EQ(read.image.size(), withAlpha.size());
            EXPECT_EQ(translucent(read.image), alpha && format->writing->keepsAlpha);
        }
    }
}

// A format that takes bands writes an image drawn on demand without drawing
// it whole, into the bytes of the image drawn whole.
TEST(ImageFileFormats, AFormatTakingBandsWritesThemAsTheWholeImage)
{
    const QImage pattern = gradientImage(1500, 400); // a JPEG of several strips
    const auto drawnOnDemand = [&] {
        return CGImageCreateDrawnOnDemand(
            pattern.size(), pattern.format(), kCGImageAlphaPremultipliedFirst, [&](QImage& rows, int first) {
                for (int y = 0; y < rows.height(); ++y)
                    std::memcpy(rows.scanLine(y), pattern.constScanLine(first + y), std::size_t(rows.bytesPerLine()));
            });
    };
    int takingBands = 0;
    for (const ImageFileFormat* format : writtenFormats()) {
        if (!format->writing->takesBands)
            continue;
        ++takingBands;
        SCOPED_TRACE(format->type.identifier.toStdString());
        const CGImageRef lazy = drawnOnDemand();
        const QByteArray fromBands = written(*format, lazy, true);
        EXPECT_TRUE(lazy->drawsOnDemand());
        EXPECT_EQ(fromBands, written(*format, CGImageCreateWithQImage(pattern), true));
    }
    EXPECT_GT(takingBands, 0);
}

// Every extension, MIME type and type code of a format names that format and
// no other; the extension given to written files is one of them, and one that
// names lose.
TEST(ImageFileFormats, EachNameLeadsBackToItsFormat)
{
    for (const ImageFileFormat& format : imageFileFormats()) {
        const UTTypeDeclaration& type = format.type;
        SCOPED_TRACE(type.identifier.toStdString());
        for (const auto& [tagClass, tags] :
             {std::pair{UTTagClass::FilenameExtension, type.extensions},
              std::pair{UTTagClass::MIMEType, type.mimeTypes}, std::pair{UTTagClass::OSType, type.osTypes}})
            for (const QString& tag : tags)
                EXPECT_EQ(UTTypeCreatePreferredIdentifierForTag(tagClass, tag), type.identifier) << tag.toStdString();
        if (!format.writing)
            continue;
        const QString& extension = format.writing->extension;
        EXPECT_TRUE(type.extensions.contains(extension)) << extension.toStdString();
        EXPECT_EQ(imageFileNameWithoutExtensions(QStringLiteral("photo.") + extension), QStringLiteral("photo"))
            << extension.toStdString();
    }
}
