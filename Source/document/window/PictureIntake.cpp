#include "document/window/PictureIntake.h"

#include "platform/foundation/CFURL.h"
#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/CGImageSource.h"
#include "platform/imageio/CGPDFDocument.h"
#include "platform/imageio/UTCoreTypes.h"
#include "toolkit/CGglue_pdf.h"
#include "toolkit/EasyFile.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

const QString kPageNotDrawn = QStringLiteral("Its first page could not be drawn.");

bool namedLikeImage(const FSRef& file) { return EASYFILE_FILECONFORMSTOCFSTRING(file, kUTTypeImage); }

void explainMissingPicture(PictureFile& read)
{
    if (read.image)
        read.failure.clear();
    else if (read.failure.isEmpty())
        read.failure = QStringLiteral("It is not a picture this program can read.");
}

PictureFile readWholePicture(const FSRef& file)
{
    PictureFile read;
    if (!namedLikeImage(file) && !EASYFILE_FILECONFORMSTOCFSTRING(file, kUTTypePDF))
        return read;
    std::optional<QVariantMap> properties;
    read.image = EASYFILE_GETCGIMAGEWITHPROPERTIESFROMFSREFUSINGCG(file, properties, &read.failure);
    if (read.image)
        read.properties = properties.value_or(QVariantMap());
    explainMissingPicture(read);
    return read;
}

// A PDF's first page larger than the display: drawn at display size, then
// whole, on the load's thread; otherwise whole at once.
PictureFile openPdfPage(const FSRef& file, QSize display)
{
    const QUrl url = CFURLCreateFromFSRef(file);
    if (url.isEmpty())
        return readWholePicture(file);
    PictureFile read;
    const CGPDFPageRef page = CGPDFDocumentGetPage(CGPDFDocumentCreateWithURL(url, &read.failure), 1);
    const QSize pixels = CGGLUE_PDFPAGEPIXELS(page);
    const std::optional<double> scale = pdfPageDisplayScale(pixels, display);
    if (!page || !scale) {
        read.image = CGGLUE_DRAWPDFPAGE(page, pixels);
        if (!read.image && read.failure.isEmpty())
            read.failure = kPageNotDrawn;
        return read;
    }
    read.fullSize = pixels;
    read.load = std::make_unique<ImageSourceLoad>(
        [page, pixels](QString& failure, const std::atomic<bool>& stop) {
            CGImageRef image = CGImageCreateWithQImage(CGPDFPageRenderLowerLeft(page, pixels, 1, &stop));
            if (!image)
                failure = kPageNotDrawn;
            return image;
        },
        [page, pixels, scale = *scale](const std::atomic<bool>& stop) {
            return CGImageCreateWithQImage(CGPDFPageRenderLowerLeft(page, pixels, scale, &stop));
        });
    return read;
}

} // namespace

PictureFile openPictureFile(const FSRef& file, QSize display, FullDecode decode)
{
    if (decode == FullDecode::InBackground && EASYFILE_FILECONFORMSTOCFSTRING(file, kUTTypePDF))
        return openPdfPage(file, display);
    if (!namedLikeImage(file))
        return readWholePicture(file);
    PictureFile read;
    CGImageSourceRef source = CGImageSourceCreateWithURL(CFURLCreateFromFSRef(file), &read.failure);
    if (!source) {
        explainMissingPicture(read);
        return read;
    }
    if (CGImageSourceGetCount(source) >= 1)
        read.properties = CGImageSourceCopyPropertiesAtIndex(source, 0).value_or(QVariantMap());
    if (decode == FullDecode::AtOnceUnlessReduced)
        read.preview = CGImageSourceCreateReducedImageAtIndex(source, 0, display);
    if (read.preview || (decode == FullDecode::InBackground && CGImageSourceExceedsDisplay(source, 0, display))) {
        // Even the reduced read may take a while: it runs on the load's thread too.
        read.load = std::make_unique<ImageSourceLoad>(std::move(source), read.preview ? QSize() : display);
        read.fullSize = QSize(int(read.properties.value(kCGImagePropertyPixelWidth).toLongLong()),
                              int(read.properties.value(kCGImagePropertyPixelHeight).toLongLong()));
        return read;
    }
    read.image = CGImageSourceCreateImageAtIndex(source, 0, &read.failure);
    if (!read.image)
        read.properties.clear();
    explainMissingPicture(read);
    return read;
}

QSize pictureDisplayPixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() * screen->devicePixelRatio() : QSize(1920, 1080);
}
