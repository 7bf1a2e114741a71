#include "platform/imageio/CGImageSource.h"

#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/ImageMetadataReader.h"
#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/IntakeLimits.h"
#include "platform/foundation/CFURLPath.h"

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>

class CGImageSource {
public:
    CGImageSource(QByteArray data, const QString& suffix)
        : data_(std::move(data)), decoder_(ImageDecoderCreate(data_, suffix))
    {
        if (decoder_)
            header_ = decoder_->header();
    }

    const std::optional<ImageHeader>& header() const { return header_; }

    const ImageMetadata& metadata()
    {
        if (!metadata_)
            metadata_ = ImageMetadataRead(data_);
        return *metadata_;
    }

    ImageOrientation storedOrientation()
    {
        return header_ && !header_->upright ? metadata().orientation : ImageOrientation::Up;
    }

    QImage read()
    {
        if (!header_ || !ImageIntakeAllowed(header_->size, data_.size(), header_->exemptFromDensityCheck))
            return {};
        QImage image = decoder_->read();
        if (image.isNull())
            return {};
        if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
            image.convertToColorSpace(QColorSpace::SRgb);
        return orientedUpright(image, storedOrientation());
    }

private:
    QByteArray data_;
    std::unique_ptr<ImageDecoder> decoder_;
    std::optional<ImageHeader> header_;
    std::optional<ImageMetadata> metadata_;
};

namespace {

// Orientation entries describe the upright pixels: 1, and pixel sizes swapped with the axes.
QVariantMap uprightDictionaries(QVariantMap dictionaries, ImageOrientation stored)
{
    QVariantMap tiff = dictionaries.value(kCGImagePropertyTIFFDictionary).toMap();
    if (tiff.contains(kCGImagePropertyTIFFOrientation)) {
        tiff.insert(kCGImagePropertyTIFFOrientation, 1ll);
        dictionaries.insert(kCGImagePropertyTIFFDictionary, tiff);
    }
    QVariantMap exif = dictionaries.value(kCGImagePropertyExifDictionary).toMap();
    if (orientationSwapsAxes(stored) && exif.contains(kCGImagePropertyExifPixelXDimension)
        && exif.contains(kCGImagePropertyExifPixelYDimension)) {
        const QVariant x = exif.value(kCGImagePropertyExifPixelXDimension);
        exif.insert(kCGImagePropertyExifPixelXDimension, exif.value(kCGImagePropertyExifPixelYDimension));
        exif.insert(kCGImagePropertyExifPixelYDimension, x);
        dictionaries.insert(kCGImagePropertyExifDictionary, exif);
    }
    return dictionaries;
}

QString colorModel(const ImageHeader& header)
{
    if (header.cmyk)
        return kCGImagePropertyColorModelCMYK;
    return header.grey ? kCGImagePropertyColorModelGray : kCGImagePropertyColorModelRGB;
}

} // namespace

CGImageSourceRef CGImageSourceCreateWithURL(const QUrl& url)
{
    const QString path = CFURLCopyFileSystemPath(url);
    if (path.isEmpty())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || QFileInfo(file).isDir())
        return nullptr;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return nullptr;
    return std::make_shared<CGImageSource>(std::move(data), QFileInfo(file).suffix());
}

CGImageSourceRef CGImageSourceCreateWithData(const QByteArray& data)
{
    if (data.isNull())
        return nullptr;
    return std::make_shared<CGImageSource>(data, QString());
}

std::size_t CGImageSourceGetCount(const CGImageSourceRef& source)
{
    return source && source->header() ? 1 : 0;
}

QString CGImageSourceGetType(const CGImageSourceRef& source)
{
    return source && source->header() ? source->header()->type : QString();
}

CGImageRef CGImageSourceCreateImageAtIndex(const CGImageSourceRef& source, std::size_t index)
{
    if (!source || index != 0)
        return nullptr;
    return CGImageCreateWithQImage(source->read());
}

std::optional<QVariantMap> CGImageSourceCopyPropertiesAtIndex(const CGImageSourceRef& source, std::size_t index)
{
    if (!source || index != 0 || !source->header())
        return std::nullopt;
    const ImageHeader& header = *source->header();
    const ImageOrientation stored = source->storedOrientation();
    const ImageMetadata& metadata = source->metadata();
    QVariantMap properties = uprightDictionaries(metadata.dictionaries, stored);
    const QSize size = uprightSize(header.size, stored);
    const QSizeF dpi = metadata.dpi.value_or(header.dpi.value_or(QSizeF(72, 72)));
    properties.insert(kCGImagePropertyPixelWidth, static_cast<qlonglong>(size.width()));
    properties.insert(kCGImagePropertyPixelHeight, static_cast<qlonglong>(size.height()));
    properties.insert(kCGImagePropertyOrientation, 1ll);
    properties.insert(kCGImagePropertyDPIWidth, orientationSwapsAxes(stored) ? dpi.height() : dpi.width());
    properties.insert(kCGImagePropertyDPIHeight, orientationSwapsAxes(stored) ? dpi.width() : dpi.height());
    properties.insert(kCGImagePropertyHasAlpha, header.hasAlpha);
    properties.insert(kCGImagePropertyDepth, static_cast<qlonglong>(header.depth));
    properties.insert(kCGImagePropertyColorModel, colorModel(header));
    if (header.indexed)
        properties.insert(kCGImagePropertyIsIndexed, true);
    return properties;
}
