/*
 * Writes one image to a file or appends it to a byte array. A destination is created for a format,
 * given its image and properties, and finalized, in that order. Finalizing builds one
 * EncodeRequest and takes one of two ways: a format with a write function streams into a device,
 * while the others encode to bytes that then pass through the metadata step. Failures are kept in
 * failure_, with a stage and a reason, for the caller to fetch afterwards.
 */
#include "platform/imageio/ImageDestination.h"

#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/ImageFileFormats.h"
#include "platform/imageio/MetadataWriter.h"
#include "platform/imageio/WrittenMetadata.h"

#include <QBuffer>

namespace {

// Null both for an unknown type and for a format that is only read. The result points into the
// format's row, and the destination keeps referring to it.
const ImageFileWriting* writingFor(const QString& type)
{
    const ImageFileFormat* format = imageFileFormatFor(type);
    return format && format->writing ? &*format->writing : nullptr;
}

// A missing, non-numeric, zero or negative value gives 72.
double resolution(const QVariantMap& properties, const QString& key)
{
    bool ok = false;
    const double dpi = properties.value(key).toDouble(&ok);
    return ok && dpi > 0.0 ? dpi : 72.0;
}

// The closure captures its own copy of the image reference, so it does not depend on the caller's
// variable.
BandSource bandsOf(const CGImageRef& image)
{
    return {image->size(), image->format(),
            [image](int first, int count) { return image->pixelsIn(QRect(0, first, image->size().width(), count)); }};
}

} // namespace

// A non-null data_ selects the byte array; otherwise path_ names the file.
class CGImageDestination {
public:
    CGImageDestination(const ImageFileWriting& format, QString path, QByteArray* data)
        : format_(format), path_(std::move(path)), data_(data)
    {}

    void add(const CGImageRef& image, const QVariantMap& properties)
    {
        // The first image wins. A null image is passed over and leaves the place free for a later
        // one.
        if (image_ || !image)
            return;
        image_ = image;
        properties_ = properties;
    }

    bool finalize()
    {
        if (finalized_)
            return fail(WriteStage::Prepare, QStringLiteral("The image was written before"));
        if (!image_)
            return fail(WriteStage::Prepare, QStringLiteral("There is no image to write"));
        // Set only once there is an image, so finalizing too early can be followed by adding one
        // and trying again. From here on even a failed attempt is final.
        finalized_ = true;
        EncodeRequest request;
        // Only an image drawn on demand, in a format that takes bands, goes in bands;
        // request.image then stays null, which is why the size below is read from image_.
        if (format_.takesBands && image_->drawsOnDemand())
            request.bands = bandsOf(image_);
        else
            request.image = image_->qimage();
        request.withAlpha = properties_.value(kCGImagePropertyHasAlpha).toBool();
        request.dpiX = resolution(properties_, kCGImagePropertyDPIWidth);
        request.dpiY = resolution(properties_, kCGImagePropertyDPIHeight);
        const WrittenImage written{image_->size().width(), image_->size().height(), request.dpiX, request.dpiY};
        if (format_.write)
            return writeStreamed(request, written);
        EncodedBytes bytes = format_.encode(request);
        if (!bytes)
            return failEncode();
        // The metadata goes into the bytes before anything is stored, so a failure here leaves the
        // array or the file as it was.
        if (format_.holdsMetadata && !writeImageMetadata(*bytes, properties_, written))
            return failMetadata();
        if (data_) {
            data_->append(*bytes);
            return true;
        }
        return writeFileAtomically(path_, *bytes, &failure_);
    }

    const WriteFailure& failure() const { return failure_; }

private:
    // The request is taken by value because pointers to this function's locals are put into it.
    // They are valid only until it returns, so the format's write function must not keep them.
    bool writeStreamed(EncodeRequest request, const WrittenImage& written)
    {
        std::optional<WrittenMetadata> metadata;
        // The format's write function reports only true or false; this flag tells a failed
        // metadata step from a failed encoding.
        bool metadataFailed = false;
        if (format_.holdsMetadata) {
            metadata = decideWrittenMetadata(properties_, written);
            if (!metadata)
                return failMetadata();
            request.metadata = &*metadata;
            request.addMetadata = [&](QByteArray& file) {
                metadataFailed = !writeImageMetadata(file, properties_, written);
                return !metadataFailed;
            };
        }
        if (data_) {
            // Encoding goes to a buffer of its own, so a half-written file never reaches the
            // caller's array.
            QByteArray bytes;
            QBuffer buffer(&bytes);
            if (!buffer.open(QIODevice::WriteOnly) || !format_.write(request, buffer))
                return metadataFailed ? failMetadata() : failEncode();
            data_->append(bytes);
            return true;
        }
        const auto write = [&](QIODevice& file) { return format_.write(request, file); };
        if (writeFileAtomically(path_, write, &failure_))
            return true;
        // Asked before the stage, since a failed metadata step also makes the write function fail
        // and would otherwise be reported as an encoding failure.
        if (metadataFailed)
            return failMetadata();
        // Only the encoding stage gets its reason replaced; for the other stages failure_ keeps
        // what writeFileAtomically put there.
        return failure_.stage == WriteStage::Encode ? failEncode() : false;
    }

    bool failEncode()
    {
        return fail(WriteStage::Encode, QStringLiteral("The image could not be encoded in this format"));
    }

    // Returns false so that a caller can record the failure and leave in one statement.
    bool fail(WriteStage stage, const QString& reason)
    {
        failure_ = {stage, reason};
        return false;
    }

    bool failMetadata() { return fail(WriteStage::Metadata, QStringLiteral("The metadata could not be written")); }

    const ImageFileWriting& format_;
    QString path_;
    QByteArray* data_;
    CGImageRef image_;
    QVariantMap properties_;
    bool finalized_ = false;
    WriteFailure failure_;
};

// Defined here because the class is complete only in this file, and delete needs the complete
// type.
void CGImageDestinationDeleter::operator()(CGImageDestination* destination) const { delete destination; }

CGImageDestinationRef CGImageDestinationCreateWithURL(const QUrl& url, const QString& type, std::size_t count)
{
    const ImageFileWriting* format = writingFor(type);
    if (!format || count != 1 || !url.isLocalFile())
        return nullptr;
    return CGImageDestinationRef(new CGImageDestination(*format, url.toLocalFile(), nullptr));
}

CGImageDestinationRef CGImageDestinationCreateWithData(QByteArray& data, const QString& type, std::size_t count)
{
    const ImageFileWriting* format = writingFor(type);
    if (!format || count != 1)
        return nullptr;
    return CGImageDestinationRef(new CGImageDestination(*format, QString(), &data));
}

// A null destination is ignored, so a caller may check only the result of finalizing, which is
// then false.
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

WriteFailure CGImageDestinationGetFailure(const CGImageDestinationRef& destination)
{
    if (!destination)
        return {WriteStage::Prepare, QString()};
    return destination->failure();
}

bool CGImageDestinationSupportsType(const QString& type) { return writingFor(type) != nullptr; }
