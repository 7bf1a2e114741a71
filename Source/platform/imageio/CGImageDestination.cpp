/*
 * Collects one image with its properties and, on finalizing, encodes it through QImageWriter and
 * appends the result to the caller's buffer. The free functions check for a null destination and
 * forward to the class. The order is create, add once, finalize once; adding reports nothing, so a
 * mistake there shows only when finalizing fails. A type becomes a Qt format name by way of its
 * preferred file extension, both when creating and when asking whether a type can be written.
 */
#include "platform/imageio/CGImageDestination.h"

#include "platform/imageio/ImageProperties.h"
#include "platform/imageio/UTType.h"

#include <QBuffer>
#include <QImageWriter>

namespace {

// Qt's scale of 0-100 maps to zlib levels 0-9: 50 gives level 4.
constexpr int kPngCompression = 50;

QByteArray qtFormatFor(const QString& type)
{
    const QString extension = UTTypeCopyPreferredTagWithClass(type, UTTagClass::FilenameExtension);
    if (extension.isEmpty())
        return {};
    const QByteArray format = extension.toLatin1();
    return QImageWriter::supportedImageFormats().contains(format) ? format : QByteArray();
}

void applyResolution(QImage& image, const QVariantMap& properties)
{
    // Qt keeps whole dots per metre: 72 per inch is 2834.6, stored as 2835. A missing property
    // reads as 0 and leaves the image's own resolution.
    constexpr double kInchesPerMetre = 1 / 0.0254;
    const double x = properties.value(kCGImagePropertyDPIWidth).toDouble();
    const double y = properties.value(kCGImagePropertyDPIHeight).toDouble();
    if (x > 0)
        image.setDotsPerMeterX(qRound(x * kInchesPerMetre));
    if (y > 0)
        image.setDotsPerMeterY(qRound(y * kInchesPerMetre));
}

} // namespace

class CGImageDestination {
public:
    CGImageDestination(QByteArray* data, QByteArray format) : data_(data), format_(std::move(format)) {}

    void add(const CGImageRef& image, const QVariantMap& properties)
    {
        // A second image replaces the first, but the count makes finalize refuse both.
        ++added_;
        image_ = image;
        properties_ = properties;
    }

    bool finalize()
    {
        if (added_ != 1 || !image_ || finalized_)
            return false;
        // Set before encoding, so a failed attempt cannot be repeated either.
        finalized_ = true;
        // An image without alpha is written without an alpha channel.
        QImage image = CGImageGetAlphaInfo(image_) == kCGImageAlphaNoneSkipFirst
            ? image_->qimage().convertToFormat(QImage::Format_RGB32)
            : image_->qimage();
        applyResolution(image, properties_);
        // Encoded into its own buffer, so a failure part way leaves the caller's data as it was.
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format_);
        if (format_ == "png")
            writer.setCompression(kPngCompression);
        if (!writer.write(image))
            return false;
        data_->append(encoded);
        return true;
    }

private:
    QByteArray* data_;
    QByteArray format_;
    CGImageRef image_;
    QVariantMap properties_;
    int added_ = 0;
    bool finalized_ = false;
};

CGImageDestinationRef CGImageDestinationCreateWithData(QByteArray* data, const QString& type, std::size_t count)
{
    const QByteArray format = qtFormatFor(type);
    if (!data || count != 1 || format.isEmpty())
        return nullptr;
    return std::make_shared<CGImageDestination>(data, format);
}

void CGImageDestinationAddImage(const CGImageDestinationRef& destination, const CGImageRef& image,
                                const QVariantMap& properties)
{
    if (destination)
        destination->add(image, properties);
}

bool CGImageDestinationFinalize(const CGImageDestinationRef& destination)
{
    return destination && destination->finalize();
}

bool CGImageDestinationCanWrite(const QString& type)
{
    return !qtFormatFor(type).isEmpty();
}
