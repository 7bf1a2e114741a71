/*
 * Picks the decoder for a picture's bytes by trying the formats in a fixed order, and answers the
 * questions asked before decoding: which extensions are read, whether data starts like a picture,
 * and how much of it holds the header. looksLikeCameraRaw serves both ImageDecoderCreate and
 * ImageDataHeaderEnd, so the two treat the same data as raw.
 */
#include "platform/imageio/ImageDecoder.h"

#include "platform/imageio/ImageFileFormats.h"
#include "platform/quartz/ImageBuffer.h"

#include <QImageReader>
#include <QMimeDatabase>
#include <QStringList>

#include <algorithm>
#include <new>

namespace {

const QStringList kRawSuffixes{"3fr", "ari", "arw", "bay", "cr2", "cr3", "crw", "dcr", "dng", "erf",
                               "fff", "iiq", "k25", "kdc", "mef", "mos", "mrw", "nef", "nrw", "orf",
                               "pef", "raf", "raw", "rw2", "rwl", "sr2", "srf", "srw", "x3f"};

// The formats ImageDecoderCreate gives to a decoder of ours rather than to Qt.
const QStringList kOwnDecoderTypes{kUTTypePhotoshop, kUTTypeJPEG2000, kUTTypeJPEG};

// The name suffix alone is enough, since many raw files start as plain TIFF. Signatures that hold
// a zero byte are given a length, because a QByteArray made from a plain literal ends at the first
// zero. "CR" is looked for at offset 8, right after the TIFF header.
bool looksLikeCameraRaw(const QByteArray& data, const QString& suffix)
{
    if (kRawSuffixes.contains(suffix.toLower()))
        return true;
    // Raw formats whose signature sets them apart from plain TIFF.
    return data.startsWith("FUJIFILM") || data.startsWith("IIRO") || data.startsWith("IIRS")
           || data.startsWith(QByteArray("IIU\0", 4)) || data.startsWith(QByteArray("\0MRM", 4))
           || data.startsWith("FOVb") || (data.size() > 10 && data.mid(8, 2) == "CR");
}

} // namespace

QStringList ImageDecoderExtensions()
{
    QStringList pluginExtensions;
    const QMimeDatabase mimes;
    for (const QByteArray& mime : QImageReader::supportedMimeTypes())
        pluginExtensions += mimes.mimeTypeForName(QString::fromLatin1(mime)).suffixes();
    QStringList candidates;
    // One extension known to a plugin brings in the whole row: if a plugin lists only "tif", the
    // row's "tiff" is taken too.
    for (const ImageFileFormat& format : imageFileFormats()) {
        const bool read =
            kOwnDecoderTypes.contains(format.type.identifier)
            || std::any_of(format.type.extensions.begin(), format.type.extensions.end(),
                           [&](const QString& extension) { return pluginExtensions.contains(extension); });
        if (read)
            candidates += format.type.extensions;
    }
    candidates += kRawSuffixes + pluginExtensions;
    QStringList extensions;
    // The first occurrence keeps its place, so the order is the table's rows, then camera raw,
    // then the plugins' remaining ones.
    for (const QString& candidate : candidates) {
        const QString extension = candidate.toLower();
        // A name's extension follows its last point: "svg.gz" names gzip data.
        if (!extensions.contains(extension) && !extension.contains(QLatin1Char('.'))
            && UTTypeConformsTo(UTTypeCreatePreferredIdentifierForTag(UTTagClass::FilenameExtension, extension),
                                kUTTypeImage))
            extensions << extension;
    }
    return extensions;
}

QImage ImageDecoderNewPicture(QSize size, QImage::Format format)
{
    // An empty size is answered before the allocation, so that a null picture after it can be
    // treated as lack of memory.
    if (size.isEmpty())
        return {};
    QImage picture = newImageBuffer(size, format);
    if (picture.isNull())
        throw std::bad_alloc();
    return picture;
}

bool ImageDataStartsLikeAPicture(const QByteArray& data)
{
    static const QByteArray kSignatures[] = {
        QByteArray("\xFF\xD8\xFF"),      // JPEG
        QByteArray("\x89PNG\r\n\x1A\n"), // PNG
        QByteArray("GIF8"),              // GIF
        QByteArray("II*\0", 4),
        QByteArray("MM\0*", 4),          // TIFF and most camera raw
        QByteArray("8BPS"),              // Photoshop
        QByteArray("\0\0\0\x0CjP  ", 8), // JPEG 2000 file
        QByteArray("\xFF\x4F\xFF\x51"),  // JPEG 2000 codestream
    };
    for (const QByteArray& signature : kSignatures)
        if (data.startsWith(signature))
            return true;
    // RIFF is a container for sound and video too, so the form name after the four size bytes
    // decides. On shorter data mid() gives fewer bytes and the comparison fails.
    return data.startsWith("RIFF") && data.mid(8, 4) == "WEBP";
}

// The raw test comes first: JPEG data named "nef" gives -1.
qsizetype ImageDataHeaderEnd(const QByteArray& data, const QString& nameSuffix)
{
    return looksLikeCameraRaw(data, nameSuffix) ? -1 : JpegHeaderEnd(data);
}

std::unique_ptr<ImageDecoder> ImageDecoderCreate(const QByteArray& data, const QString& nameSuffix)
{
    if (data.isEmpty())
        return nullptr;
    if (auto psd = PsdDecoderCreate(data))
        return psd;
    if (auto jp2 = Jpeg2000DecoderCreate(data))
        return jp2;
    // A raw suffix is only a hint: when the raw decoder declines, a JPEG misnamed "cr2" still
    // reaches the JPEG decoder below. Photoshop and JPEG 2000 data never get this far, whatever
    // their name.
    if (looksLikeCameraRaw(data, nameSuffix))
        if (auto raw = RawDecoderCreate(data))
            return raw;
    if (auto jpeg = JpegDecoderCreate(data))
        return jpeg;
    // Qt comes last because its plugins may also read formats handled above, such as JPEG.
    return QtImageDecoderCreate(data);
}
