#pragma once
// One decoder per file format behind the image source. A decoder reads the
// header cheaply and the stored pixels on request; turning them upright,
// converting colour and the size limits are the image source's business.

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

struct ImageHeader {
    QSize size;   // as stored, before turning upright
    QString type; // type identifier
    bool hasAlpha = false;
    int depth = 8; // bits per component
    bool grey = false;
    bool cmyk = false;
    bool indexed = false;
    std::optional<QSizeF> dpi;
    // Vector or highly compressible data may legitimately decode to far more
    // bytes than the file holds.
    bool exemptFromDensityCheck = false;
    // The decoder hands out upright pixels itself (camera raw).
    bool upright = false;
    // What the decoder holds beside the picture while it decodes the whole of
    // it, where that is more than a few rows: it must fit the intake's limit
    // with the picture.
    qint64 workingBytes = 0;
};

// Thrown by a read that will not decode the picture, with why for the user;
// a read that runs out of memory throws std::bad_alloc. Either way no other
// road to the pixels is tried.
struct ImageDecodeRefused {
    QString reason;
};

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // None when the data is not of the decoder's format or its header is broken.
    virtual std::optional<ImageHeader> header() = 0;
    // The stored pixels with their embedded colour space; null on failure.
    // Each read may throw as ImageDecodeRefused says.
    virtual QImage read() = 0;
    // The stored pixels decoded at a reduced size that still covers atLeast
    // (stored orientation), or falls short of it by at most an eighth where
    // that is much cheaper, with their colour space; null when the format has
    // no cheaper way to a smaller picture, when no reduction is possible or
    // when the reduced read fails.
    virtual QImage readReduced(QSize /*atLeast*/) { return {}; }
    // The stored pixels a band of rows at a time, top to bottom, each with the
    // picture's colour space and density, so that a caller turning them upright
    // never holds the picture twice. Each band is an image of its own, which
    // the sink may keep while the next is decoded. False where the decoder reads
    // whole pictures only, where it gave up or was stopped part-way, or where
    // the sink returned false: read() then has the last word.
    using RowBandSink = std::function<bool(QImage rows, int firstRow)>;
    virtual bool readBands(const RowBandSink& /*sink*/) { return false; }
    // As readBands, but the bands are decoded on all cores: the sink is called
    // from several threads at once, once for each band, in no order. False
    // also where the decoder has no such way for the picture.
    virtual bool readBandsAtOnce(const RowBandSink& /*sink*/) { return false; }

    // Once *stop is set, a decoder that can end part-way does so, giving null.
    void setStop(const std::atomic<bool>* stop) { stop_ = stop; }

protected:
    bool stopped() const { return stop_ && stop_->load(std::memory_order_relaxed); }

private:
    const std::atomic<bool>* stop_ = nullptr;
};

// An image of that size and format for a decoder to fill: the pixel memory of
// a full-size picture (ImageBuffer.h). Throws std::bad_alloc where the memory
// cannot be had; null for an empty size.
QImage ImageDecoderNewPicture(QSize size, QImage::Format format);

// The decoder for the data's format, chosen by content; the name suffix
// ("cr2") only picks camera raw over plain TIFF. Null when no decoder knows it.
std::unique_ptr<ImageDecoder> ImageDecoderCreate(const QByteArray& data, const QString& nameSuffix);

// The name extensions of the pictures the decoders read, in lower case, each
// once: those of the formats' rows (ImageFileFormats.h) that our decoders or
// the installed Qt image plugins read, camera raw's, then any more of the
// plugins'. Only single extensions of image types (UTType.h) are listed, as
// a file is taken for a picture by the extension of its name.
QStringList ImageDecoderExtensions();

// True when the data starts like a picture of a format we read, whether or not
// the rest is sound: a file that does but gives no header is damaged rather
// than something else.
bool ImageDataStartsLikeAPicture(const QByteArray& data);

// How many leading bytes of the data hold all that its header and metadata
// are read from, where its format keeps them together before the pixels
// (JPEG, not named as camera raw): a count past data.size() asks for that many
// bytes to tell; -1 where they may lie anywhere or the data is not so laid out.
qsizetype ImageDataHeaderEnd(const QByteArray& data, const QString& nameSuffix);
// For a JPEG: the bytes up to the end of the first scan's header, where the
// library and the metadata reader stop reading them.
qsizetype JpegHeaderEnd(const QByteArray& data);
// Throws ImageDecodeRefused where the JPEG holds more scans than the intake
// reads, counted in its bytes before any is decoded: libjpeg takes in every
// scan of a progressive file before its first row.
void JpegRefuseManyScans(const QByteArray& data);

// Each format's decoder; null when the data is not of its format.
std::unique_ptr<ImageDecoder> QtImageDecoderCreate(const QByteArray& data);
std::unique_ptr<ImageDecoder> JpegDecoderCreate(const QByteArray& data);

// Where the JPEG decoder cuts a baseline scan for all cores: files of at least
// fileBytes, chunks of at least chunkBytes of the scan, bands of at least
// bandUnitRows rows of units. The fuzz target lowers them, so that small
// files reach the split.
struct JpegSplitLimits {
    qsizetype fileBytes = qsizetype(1) << 20;
    qsizetype chunkBytes = qsizetype(128) << 10;
    int bandUnitRows = 16; // so that the rows decoded around a band for its context stay few
};
std::unique_ptr<ImageDecoder> JpegDecoderCreate(const QByteArray& data, const JpegSplitLimits& limits);
std::unique_ptr<ImageDecoder> Jpeg2000DecoderCreate(const QByteArray& data);
// True when the data starts as a JP2 file or a bare codestream does.
bool ImageDataIsJpeg2000(const QByteArray& data);
std::unique_ptr<ImageDecoder> PsdDecoderCreate(const QByteArray& data);
std::unique_ptr<ImageDecoder> RawDecoderCreate(const QByteArray& data);

// The density of a JFIF segment right after the start of the file, when it
// gives one in dots per inch or centimetre.
std::optional<QSizeF> JpegJfifDpi(const QByteArray& data);
