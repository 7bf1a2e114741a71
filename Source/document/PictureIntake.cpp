/*
 * Opens a picture file in one of two ways. A file named like an image goes through an image
 * source, which is asked first for a picture reduced to the display size; if that comes, the
 * source moves into load, otherwise the full image is decoded at once. Other files are read whole,
 * and only if they are named like an image or a PDF.
 */
#include "document/PictureIntake.h"

#include "platform/foundation/CFURL.h"
#include "platform/imageio/CGImageSource.h"
#include "platform/imageio/UTCoreTypes.h"
#include "toolkit/EasyFile.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

bool namedLikeImage(const FSRef& file) { return EASYFILE_FILECONFORMSTOCFSTRING(file, kUTTypeImage); }

// Keeps failure and image exclusive: a picture that was read clears the sentence, a reason from
// the reader stays, and a missing reason gets the general sentence.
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
    // Returning before explainMissingPicture() is what leaves the reason empty for a file named
    // like neither kind.
    if (!namedLikeImage(file) && !EASYFILE_FILECONFORMSTOCFSTRING(file, kUTTypePDF))
        return read;
    std::optional<QVariantMap> properties;
    read.image = EASYFILE_GETCGIMAGEWITHPROPERTIESFROMFSREFUSINGCG(file, properties, &read.failure);
    if (read.image)
        read.properties = properties.value_or(QVariantMap());
    explainMissingPicture(read);
    return read;
}

} // namespace

PictureFile openPictureFile(const FSRef& file, QSize display)
{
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
    read.preview = CGImageSourceCreateReducedImageAtIndex(source, 0, display);
    if (read.preview) {
        // image is still empty here by design, so explainMissingPicture() is not called: it would
        // take that for a failure and add a sentence.
        read.load = std::make_unique<ImageSourceLoad>(std::move(source));
        return read;
    }
    read.image = CGImageSourceCreateImageAtIndex(source, 0, &read.failure);
    // The properties were read before the decode, so they are dropped when no image follows.
    if (!read.image)
        read.properties.clear();
    explainMissingPicture(read);
    return read;
}

QSize pictureDisplayPixels()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Device pixels, not logical ones: a 1280 × 800 screen at ratio 2 gives 2560 × 1600. The fixed
    // size serves when there is no screen.
    return screen ? screen->size() * screen->devicePixelRatio() : QSize(1920, 1080);
}
