#include "document/window/PictureIntake.h"

#include "platform/foundation/CFURL.h"
#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/CGImageSource.h"
#include "platform/imageio/IntakeLimits.h"
#include "platform/imageio/IsolatedDecode.h"
#include "platform/imageio/UTCoreTypes.h"
#include "toolkit/CGglue_pdf.h"
#include "toolkit/DecodedApart.h"
#include "toolkit/EasyFile.h"

#include <QGuiApplication>
#include <QScreen>

#include <new>
#include <optional>

namespace {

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
    if (!namedLikeImage(file))
        return read;
    std::optional<QVariantMap> properties;
    read.image = EASYFILE_GETCGIMAGEWITHPROPERTIESFROMFSREFUSINGCG(file, properties, &read.failure);
    if (read.image)
        read.properties = properties.value_or(QVariantMap());
    explainMissingPicture(read);
    return read;
}

// A PDF document's first page, or a picture whose decoder cannot stop
// part-way; anything else none.
std::optional<IsolatedDecodeKind> decodedApartAs(const FSRef& file)
{
    if (EASYFILE_FILECONFORMSTOCFSTRING(file, kUTTypePDF))
        return IsolatedDecodeKind::PdfPage;
    if (namedLikeImage(file) && pictureFileNeedsIsolatedDecode(file.path))
        return IsolatedDecodeKind::Picture;
    return std::nullopt;
}

// Whatever its size, in a process of its own: as a load, which ending kills,
// or for the logo, its reduced picture at once where there is one.
PictureFile openApart(const FSRef& file, IsolatedDecodeKind kind, QSize display, FullDecode decode)
{
    const IsolatedDecodeRequest request{kind, file.path, {}, display};
    PictureFile read;
    // A file that does not open is told at once, without a window for it.
    read.failure = isolatedDecodeFileFailure(file.path);
    if (!read.failure.isEmpty())
        return read;
    if (decode == FullDecode::InBackground) {
        read.load = std::make_unique<ImageSourceLoad>(request, alertPdfPageCut);
        return read;
    }
    DecodedApart decoded = decodedApart(request);
    if (decoded.learned) {
        read.properties = decoded.learned->properties;
        read.fullSize = decoded.learned->size;
    }
    if (decoded.reduced) {
        read.preview = std::move(decoded.picture);
        read.load = std::make_unique<ImageSourceLoad>(IsolatedDecodeRequest{kind, file.path, {}, {}}, alertPdfPageCut);
        return read;
    }
    read.image = std::move(decoded.picture);
    read.failure = std::move(decoded.failure);
    explainMissingPicture(read);
    return read;
}

PictureFile openPictureFileOrThrow(const FSRef& file, QSize display, FullDecode decode)
{
    if (const std::optional<IsolatedDecodeKind> kind = decodedApartAs(file))
        return openApart(file, *kind, display, decode);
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

} // namespace

PictureFile openPictureFile(const FSRef& file, QSize display, FullDecode decode)
{
    try {
        return openPictureFileOrThrow(file, display, decode);
    } catch (const std::bad_alloc&) {
        // On any road to the picture: the file is not at fault, nor may the program end.
        PictureFile read;
        read.failure = ImageIntakeOutOfMemory();
        return read;
    }
}

QSize pictureDisplayPixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() * screen->devicePixelRatio() : QSize(1920, 1080);
}
