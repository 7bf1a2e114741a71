// Every format the installed Qt image plugins read: JPEG, PNG, TIFF, GIF, BMP,
// WebP and the rest. Pixels stay as stored; orientation is applied later.

#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/PngChunks.h"
#include "platform/imageio/TiffReducedRead.h"
#include "platform/imageio/UTType.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <new>

namespace {

// The pHYs chunk, when it is in pixels per metre.
std::optional<QSizeF> pngDpi(const QByteArray& d)
{
    const auto phys = pngChunkBeforeImageData(d, "pHYs");
    if (!phys || phys->size() != 9 || phys->at(8) != 1)
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(phys->constData());
    const double perInch = 0.0254;
    return QSizeF(qFromBigEndian<quint32>(p) * perInch, qFromBigEndian<quint32>(p + 4) * perInch);
}

QString typeForQtFormat(const QByteArray& format)
{
    const QString f = QString::fromLatin1(format);
    const QString id = UTTypeCreatePreferredIdentifierForTag(UTTagClass::FilenameExtension, f);
    return id.isEmpty() ? QStringLiteral("dyn.qt.") + f : id;
}

// A reader of its own over the bytes. Each read takes a new one: a plugin
// may leave its reader unusable after a failed read (Qt's TIFF handler then
// dereferences the handle it closed).
struct DataReader {
    QBuffer buffer;
    QImageReader reader;

    explicit DataReader(QByteArray& data) : buffer(&data)
    {
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setDecideFormatFromContent(true);
        reader.setAutoTransform(false);
    }
};

class QtImageDecoder : public ImageDecoder {
public:
    explicit QtImageDecoder(const QByteArray& data) : data_(data) { header_ = readHeader(); }

    std::optional<ImageHeader> header() override { return header_; }

    // The header's read, failed or not, is the read's. Qt's readers say no
    // more than that they failed: where a picture of the size cannot be had
    // now, the memory was short then too.
    QImage read() override
    {
        refuseManyScans();
        QImage image = decoded_ ? *decoded_ : DataReader(data_).reader.read();
        if (image.isNull() && QImage(header_->size, format_).isNull())
            throw std::bad_alloc();
        return image;
    }

    // Qt's JPEG reader scales in its decoder (CMYK pictures come this way);
    // TIFF has reduced reads of its own; for the other formats a scaled read
    // costs a full one.
    QImage readReduced(QSize atLeast) override
    {
        if (atLeast.width() >= header_->size.width() || atLeast.height() >= header_->size.height())
            return {};
        if (header_->type == kUTTypeTIFF)
            return readTiffReduced(data_, atLeast);
        if (header_->type != kUTTypeJPEG)
            return {};
        refuseManyScans();
        DataReader reduced(data_);
        reduced.reader.setScaledSize(header_->size.scaled(atLeast, Qt::KeepAspectRatioByExpanding));
        return reduced.reader.read();
    }

private:
    // Qt's reader takes in every scan of a progressive JPEG before its first row.
    void refuseManyScans() const
    {
        if (header_->type == kUTTypeJPEG)
            JpegRefuseManyScans(data_);
    }

    std::optional<ImageHeader> readHeader()
    {
        DataReader header(data_);
        QImageReader& reader = header.reader;
        if (!reader.canRead())
            return std::nullopt;
        const QSize size = reader.size();
        if (size.isEmpty())
            return std::nullopt;
        ImageHeader h;
        h.size = size;
        h.type = typeForQtFormat(reader.format());
        const QImage::Format format = reader.imageFormat();
        format_ = format == QImage::Format_Invalid ? QImage::Format_ARGB32 : format;
        const QPixelFormat pixel = QImage::toPixelFormat(format);
        h.hasAlpha = pixel.alphaUsage() == QPixelFormat::UsesAlpha;
        h.grey = format == QImage::Format_Grayscale8 || format == QImage::Format_Grayscale16
                 || format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
        h.indexed = format == QImage::Format_Indexed8;
        h.depth = pixel.bitsPerPixel() >= 48 || format == QImage::Format_Grayscale16 ? 16 : 8;
        if (h.indexed || h.type == kUTTypeGIF) {
            // Whether a palette holds transparency shows only once it is read.
            decoded_ = reader.read();
            h.hasAlpha = decoded_->hasAlphaChannel();
        }
        h.dpi = h.type == kUTTypeJPEG ? JpegJfifDpi(data_) : h.type == kUTTypePNG ? pngDpi(data_) : std::nullopt;
        h.exemptFromDensityCheck = h.type == kUTTypeSVG;
        return h;
    }

    QByteArray data_;
    QImage::Format format_ = QImage::Format_ARGB32;
    std::optional<QImage> decoded_;
    std::optional<ImageHeader> header_;
};

} // namespace

std::optional<QSizeF> JpegJfifDpi(const QByteArray& d)
{
    if (d.size() < 18 || !d.startsWith("\xFF\xD8\xFF\xE0") || d.mid(6, 5) != QByteArray("JFIF\0", 5))
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(d.constData());
    const double x = qFromBigEndian<quint16>(p + 14), y = qFromBigEndian<quint16>(p + 16);
    if (x <= 0 || y <= 0)
        return std::nullopt;
    if (p[13] == 1)
        return QSizeF(x, y);
    if (p[13] == 2)
        return QSizeF(x * 2.54, y * 2.54);
    return std::nullopt;
}

std::unique_ptr<ImageDecoder> QtImageDecoderCreate(const QByteArray& data)
{
    // Damaged either way; libpng would spend the claimed bytes of memory finding out.
    if (pngChunkClaimsMoreThanTheFile(data))
        return nullptr;
    auto decoder = std::make_unique<QtImageDecoder>(data);
    return decoder->header() ? std::move(decoder) : nullptr;
}
