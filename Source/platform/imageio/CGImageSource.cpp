#include "platform/imageio/CGImageSource.h"

#include "platform/core/CFURLPath.h"
#include "platform/core/FileContents.h"
#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/ImageMetadataReader.h"
#include "platform/imageio/IntakeLimits.h"
#include "platform/imageio/Orientation.h"

#include <QColorSpace>
#include <QFileInfo>

#include <new>

namespace {

// A JPEG's header and metadata lie before its pixels: of a file larger than
// them, only they are read at first, where they end within the most here.
constexpr qint64 kFirstHeadBytes = 64 * 1024;
constexpr qint64 kMostHeadBytes = 1024 * 1024;
// The rest is read in steps, between which a stop takes effect: small ones,
// as a step from a slow or busy disk may take a while.
constexpr qint64 kReadStepBytes = 1024 * 1024;

// The file's bytes, all of them or, where whole comes back false, its first
// ones up to the end of the header and metadata.
FileContents readHeadOrWhole(const OpenedFile& file, const QString& suffix, bool& whole)
{
    whole = false;
    FileContents read = file.readOn({}, kFirstHeadBytes);
    while (read.ok() && read.data.size() < file.size()) {
        const qint64 end = ImageDataHeaderEnd(read.data, suffix);
        if (end >= 0 && end <= read.data.size())
            return read;
        if (end < 0 || end > kMostHeadBytes)
            break;
        read = file.readOn(std::move(read.data), std::min(kMostHeadBytes, std::max(end, 2 * read.data.size())));
    }
    whole = true;
    return read.ok() ? file.readOn(std::move(read.data)) : read;
}

} // namespace

class CGImageSource {
public:
    // rest, when given, is the file whose first bytes data holds, to be read
    // on with the pixels; at once where the header is not in data, so that
    // a file is refused on the whole file's evidence.
    CGImageSource(QByteArray data, QString suffix, std::optional<OpenedFile> rest = std::nullopt)
        : data_(std::move(data)), suffix_(std::move(suffix)), rest_(std::move(rest))
    {
        readHeader();
        if (rest_ && !header_)
            readRest(nullptr);
    }

    const std::optional<ImageHeader>& header() const { return header_; }

    // Throws std::bad_alloc where the memory for reading it cannot be had.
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

    // A null image with the reason in failure.
    QImage read(QString& failure, const std::atomic<bool>* stop)
    {
        if (!readRest(stop)) {
            failure = readFailure_;
            return {};
        }
        failure = refusal();
        if (!failure.isEmpty())
            return {};
        decoder_->setStop(stop);
        QImage image;
        try {
            image = readUpright(stop);
            if (image.isNull())
                failure = QStringLiteral("The picture is damaged or incomplete.");
        } catch (const std::bad_alloc&) {
            failure = ImageIntakeOutOfMemory();
        } catch (const ImageDecodeRefused& refused) {
            failure = refused.reason;
        }
        decoder_->setStop(nullptr);
        return image;
    }

    // Null when the picture fits the display as it is or its format has no
    // cheaper read of a smaller one.
    QImage readReduced(QSize display, const std::atomic<bool>* stop)
    {
        if (!readRest(stop) || !exceeds(display))
            return {};
        decoder_->setStop(stop);
        QImage image;
        try {
            const ImageOrientation stored = storedOrientation();
            const QSize fitted = uprightSize(header_->size, stored).scaled(display, Qt::KeepAspectRatio);
            image = decoder_->readReduced(orientationSwapsAxes(stored) ? fitted.transposed() : fitted);
            image = upright(std::move(image));
        } catch (const std::bad_alloc&) {
            image = QImage(); // no preview; the full read says why
        } catch (const ImageDecodeRefused& refused) {
            decodeRefusal_ = refused.reason; // the full read would only find it again
        }
        decoder_->setStop(nullptr);
        return image;
    }

    // Whether the picture may be decoded and is larger than the display once fitted into it.
    bool exceeds(QSize display)
    {
        if (display.isEmpty() || !refusal().isEmpty())
            return false;
        QSize whole;
        try {
            whole = uprightSize(header_->size, storedOrientation());
        } catch (const std::bad_alloc&) {
            ranOutOfMemory();
            return false;
        }
        const QSize fitted = whole.scaled(display, Qt::KeepAspectRatio);
        return fitted.width() < whole.width() && fitted.height() < whole.height();
    }

    // Memory that ran out while the file or its header and metadata were
    // read: the source lets go of what it read and holds no picture from then
    // on, a header read before staying to say why.
    void ranOutOfMemory()
    {
        rest_.reset();
        decoder_.reset();
        data_ = QByteArray();
        metadata_ = ImageMetadata();
        readFailure_ = ImageIntakeOutOfMemory();
    }

private:
    void readHeader()
    {
        decodeRefusal_.clear();
        try {
            decoder_ = ImageDecoderCreate(data_, suffix_);
            header_ = decoder_ ? decoder_->header() : std::nullopt;
        } catch (const std::bad_alloc&) {
            ranOutOfMemory();
        }
    }

    // Reads the rest of a file of which only the head was read, and its
    // header again from the whole, as the file may have changed meanwhile.
    // False when stopped, or when the read failed: then the source holds no
    // picture and says why.
    bool readRest(const std::atomic<bool>* stop)
    {
        // The decoder of the head shares its bytes: without it the rest goes
        // into the room already made for the file, not into a copy.
        if (rest_)
            decoder_.reset();
        while (rest_) {
            if (stop && *stop) {
                readHeader();
                return false;
            }
            const qint64 end = qint64(data_.size()) + kReadStepBytes;
            FileContents read = rest_->readOn(std::move(data_), end, OpenedFile::Room::ForTheWholeFile);
            data_ = std::move(read.data);
            if (read.ok() && data_.size() == end)
                continue;
            rest_.reset();
            readFailure_ = ImageIntakeReadFailure(read);
            readHeader();
        }
        return readFailure_.isEmpty();
    }

    qint64 fileBytes() const { return rest_ ? rest_->size() : data_.size(); }

    // Why the stored picture is not decoded at all; empty when it may be.
    QString refusal() const
    {
        if (!readFailure_.isEmpty())
            return readFailure_;
        if (!decodeRefusal_.isEmpty())
            return decodeRefusal_;
        if (data_.isEmpty())
            return QStringLiteral("The file is empty.");
        if (!header_)
            return ImageDataStartsLikeAPicture(data_) ? QStringLiteral("The picture is damaged or incomplete.")
                                                      : QStringLiteral("It is not a picture this program can read.");
        const QSize size = header_->size;
        const QString pixels = QStringLiteral("%1 \u00d7 %2 pixels").arg(size.width()).arg(size.height());
        if (ImageIntakePixelBytes(size) > ImageIntakeAllocationLimit() - header_->workingBytes)
            return QStringLiteral("The picture is too large: %1 is more than this program opens.").arg(pixels);
        if (!ImageIntakeAllowed(size, fileBytes(), header_->exemptFromDensityCheck))
            return QStringLiteral("The picture is damaged: it claims %1, more than its data can hold.").arg(pixels);
        return {};
    }

    static void convertToSRgb(QImage& image)
    {
        if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
            image.convertToColorSpace(QColorSpace::SRgb);
    }

    // The decoded pixels in sRGB, turned upright: the same steps for every
    // size. Once there are pixels, only memory can fail them.
    QImage upright(QImage image)
    {
        if (image.isNull())
            return image;
        convertToSRgb(image);
        QImage turned = orientedUpright(image, storedOrientation());
        if (turned.isNull())
            throw std::bad_alloc();
        return turned;
    }

    // A picture to be turned is turned a band at a time as it is decoded where
    // the decoder can, so that it is never held both as stored and upright; the
    // turning runs beside the decoding.
    QImage readUpright(const std::atomic<bool>* stop)
    {
        const ImageOrientation stored = storedOrientation();
        if (stored != ImageOrientation::Up) {
            if (QImage image = readUprightAtOnce(stored); !image.isNull() || (stop && *stop))
                return image;
            UprightPictureOnThread picture(header_->size, stored, convertToSRgb);
            const bool read = decoder_->readBands(
                [&picture](QImage rows, int firstRow) { return picture.put(std::move(rows), firstRow); });
            if (read)
                if (QImage image = picture.take(); !image.isNull())
                    return image;
        }
        if (stop && *stop)
            return {};
        return upright(decoder_->read());
    }

    // Bands decoded on all cores, each turned into place by the core that decoded it.
    QImage readUprightAtOnce(ImageOrientation stored)
    {
        UprightPicture picture(header_->size, stored);
        const bool read = decoder_->readBandsAtOnce([&picture](QImage rows, int firstRow) {
            convertToSRgb(rows);
            return picture.putAtOnce(rows, firstRow);
        });
        return read ? picture.take() : QImage();
    }

    QByteArray data_;
    QString suffix_;
    std::optional<OpenedFile> rest_;
    QString readFailure_;
    QString decodeRefusal_; // a decoder's, from the reduced read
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

CGImageSourceRef CGImageSourceCreateWithURL(const QUrl& url, QString* failure)
{
    const QString path = CFURLCopyFileSystemPath(url);
    if (path.isEmpty()) {
        if (failure)
            *failure = QStringLiteral("It is not a local file.");
        return nullptr;
    }
    // No picture file we read can usefully hold more than the largest decode we allow.
    OpenedFile file(path, ImageIntakeAllocationLimit());
    bool whole = false;
    FileContents contents = readHeadOrWhole(file, QFileInfo(path).suffix(), whole);
    if (!contents.ok()) {
        if (failure)
            *failure = ImageIntakeReadFailure(contents);
        return nullptr;
    }
    if (failure)
        failure->clear();
    std::optional<OpenedFile> rest;
    if (!whole)
        rest.emplace(std::move(file));
    return std::make_shared<CGImageSource>(std::move(contents.data), QFileInfo(path).suffix(), std::move(rest));
}

CGImageSourceRef CGImageSourceCreateWithData(const QByteArray& data)
{
    if (data.isNull())
        return nullptr;
    return std::make_shared<CGImageSource>(data, QString());
}

std::size_t CGImageSourceGetCount(const CGImageSourceRef& source) { return source && source->header() ? 1 : 0; }

QString CGImageSourceGetType(const CGImageSourceRef& source)
{
    return source && source->header() ? source->header()->type : QString();
}

CGImageRef CGImageSourceCreateImageAtIndex(const CGImageSourceRef& source, std::size_t index, QString* failure,
                                           const std::atomic<bool>* stop)
{
    QString reason = QStringLiteral("It is not a picture this program can read.");
    CGImageRef image;
    if (source && index == 0) {
        QImage pixels = source->read(reason, stop);
        const bool decoded = !pixels.isNull();
        image = CGImageCreateWithQImage(std::move(pixels));
        if (decoded && !image)
            reason = ImageIntakeOutOfMemory();
    }
    const bool stopped = stop && *stop;
    if (failure)
        *failure = image || stopped   ? QString()
                   : reason.isEmpty() ? QStringLiteral("The picture is damaged or incomplete.")
                                      : reason;
    return image;
}

bool CGImageSourceExceedsDisplay(const CGImageSourceRef& source, std::size_t index, QSize display)
{
    return source && index == 0 && source->header() && source->exceeds(display);
}

CGImageRef CGImageSourceCreateReducedImageAtIndex(const CGImageSourceRef& source, std::size_t index, QSize display,
                                                  const std::atomic<bool>* stop)
{
    if (!source || index != 0 || !source->header())
        return nullptr;
    return CGImageCreateWithQImage(source->readReduced(display, stop));
}

namespace {

// The property dictionary of a source that holds a header.
QVariantMap propertyDictionary(CGImageSource& source)
{
    const ImageHeader& header = *source.header();
    const ImageOrientation stored = source.storedOrientation();
    const ImageMetadata& metadata = source.metadata();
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

} // namespace

std::optional<QVariantMap> CGImageSourceCopyPropertiesAtIndex(const CGImageSourceRef& source, std::size_t index)
{
    if (!source || index != 0 || !source->header())
        return std::nullopt;
    try {
        return propertyDictionary(*source);
    } catch (const std::bad_alloc&) {
        source->ranOutOfMemory();
        return std::nullopt;
    }
}
