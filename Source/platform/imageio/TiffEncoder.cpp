/*
 * Writes an uncompressed TIFF to a QIODevice through libtiff, whose file access is routed to a
 * DeviceSink by a set of callbacks. writeTiff settles the pixel layout, sets the image's own
 * fields, then copies the metadata tags. The Exif and GPS directories are built by hand and
 * appended before the strips, and the main directory, which links to them, is written last. That
 * order matters: some tags are checked against the sample count, and offsets must be known before
 * the directory holding them goes out.
 */
#include "platform/imageio/TiffEncoder.h"

#include "platform/imageio/DeviceSink.h"
#include "platform/imageio/WrittenMetadata.h"
#include "platform/quartz/PixelRows.h"

#include <exiv2/error.hpp>

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Strips of about this many bytes: few enough offsets, small enough for any reader.
constexpr qint64 kStripBytes = 256 * 1024;
// Rows converted at once, on all cores, before their strips are written.
constexpr int kRowsPerPass = 512;

DeviceSink& sinkOf(thandle_t handle) { return *static_cast<DeviceSink*>(handle); }

tmsize_t readSink(thandle_t handle, void* data, tmsize_t count)
{
    // After an earlier failure on the sink, reads fail too instead of returning data from a broken
    // file.
    DeviceSink& sink = sinkOf(handle);
    return sink.failed ? -1 : tmsize_t(sink.device.read(static_cast<char*>(data), count));
}

tmsize_t writeSink(thandle_t handle, void* data, tmsize_t count)
{
    return sinkOf(handle).write(static_cast<const char*>(data), count) ? count : -1;
}

// Seeking past the end leaves zeros, in a file as in a buffer.
toff_t seekSink(thandle_t handle, toff_t offset, int whence)
{
    DeviceSink& sink = sinkOf(handle);
    // An offset from SEEK_CUR or SEEK_END may be negative; it arrives wrapped in the unsigned
    // toff_t and the cast to qint64 restores its sign.
    const qint64 base = whence == SEEK_CUR ? sink.device.pos() : whence == SEEK_END ? sink.device.size() : 0;
    return sink.seek(base + qint64(offset)) ? toff_t(sink.device.pos()) : toff_t(-1);
}

// The device belongs to the caller, so closing the TIFF leaves it open.
int closeSink(thandle_t) { return 0; }

toff_t sinkSize(thandle_t handle) { return toff_t(sinkOf(handle).device.size()); }

// Returning 1 tells libtiff the message is dealt with, so its global handlers are not called as
// well.
int ignoreMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// The sink's address is kept in the handle, so the sink must outlive it. The options may be freed
// on return, as libtiff takes over the handlers when opening. The two null callbacks mean no
// memory mapping.
TiffHandle openOn(DeviceSink& sink)
{
    std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(),
                                                                             TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), ignoreMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreMessage, nullptr);
    return TiffHandle(TIFFClientOpenExt("device", "w", &sink, readSink, writeSink, seekSink, closeSink, sinkSize,
                                        nullptr, nullptr, options.get()));
}

// The field types whose values libtiff takes as float or double; rationals are among them, as it
// makes the fraction itself when writing.
bool isReal(TIFFDataType type)
{
    return type == TIFF_RATIONAL || type == TIFF_SRATIONAL || type == TIFF_FLOAT || type == TIFF_DOUBLE;
}

double realValue(const Exiv2::Exifdatum& datum, long i)
{
    if (datum.typeId() == Exiv2::unsignedRational || datum.typeId() == Exiv2::signedRational) {
        const Exiv2::Rational r = datum.toRational(i);
        // A zero denominator gives 0.0 in place of infinity or NaN.
        return r.second == 0 ? 0.0 : double(r.first) / r.second;
    }
    return datum.toFloat(i);
}

// Values are stored in the host's byte order at the exact width, as libtiff expects of arrays in
// memory. Wider values lose their high bytes: 65537 in two bytes becomes 1.
void storeInteger(unsigned char* at, int size, std::int64_t value)
{
    switch (size) {
    case 1: *at = std::uint8_t(value); break;
    case 2: {
        const auto v = std::uint16_t(value);
        std::memcpy(at, &v, 2);
        break;
    }
    case 4: {
        const auto v = std::uint32_t(value);
        std::memcpy(at, &v, 4);
        break;
    }
    default: {
        const auto v = std::uint64_t(value);
        std::memcpy(at, &v, 8);
    }
    }
}

// The datum's values in the element type libtiff keeps for the field, padded
// with zeros or cut to count.
std::vector<unsigned char> packedValues(const Exiv2::Exifdatum& datum, const TIFFField* field, long count)
{
    // The width libtiff uses in memory, which can differ from the one in the file: a rational
    // takes 8 bytes there but may be a 4-byte float here.
    const int size = TIFFFieldSetGetSize(field);
    const bool real = isReal(TIFFFieldDataType(field));
    std::vector<unsigned char> packed(std::size_t(count) * std::size_t(size), 0);
    for (long i = 0; i < std::min(count, datum.count()); ++i) {
        unsigned char* at = packed.data() + std::size_t(i) * std::size_t(size);
        if (real && size == 4) {
            const float value = float(realValue(datum, i));
            std::memcpy(at, &value, 4);
        } else if (real) {
            const double value = realValue(datum, i);
            std::memcpy(at, &value, 8);
        } else {
            storeInteger(at, size, datum.toLong(i));
        }
    }
    return packed;
}

// TIFFSetField is variadic and reads its argument by the field's type, so each case must pass
// exactly the width libtiff will fetch. Small integers go as int because they are promoted to it
// anyway.
bool setSingleValue(TIFF* tif, const Exiv2::Exifdatum& datum, const TIFFField* field)
{
    const ttag_t tag = datum.tag();
    switch (TIFFFieldDataType(field)) {
    case TIFF_RATIONAL:
    case TIFF_SRATIONAL:
    case TIFF_FLOAT:
    case TIFF_DOUBLE: return TIFFSetField(tif, tag, realValue(datum, 0));
    case TIFF_LONG:
    case TIFF_IFD: return TIFFSetField(tif, tag, std::uint32_t(datum.toLong(0)));
    case TIFF_SLONG: return TIFFSetField(tif, tag, std::int32_t(datum.toLong(0)));
    case TIFF_LONG8:
    case TIFF_SLONG8:
    case TIFF_IFD8: return TIFFSetField(tif, tag, std::uint64_t(datum.toLong(0)));
    default: return TIFFSetField(tif, tag, int(datum.toLong(0)));
    }
}

bool setCountedValues(TIFF* tif, ttag_t tag, const TIFFField* field, std::uint32_t count, const void* values)
{
    // The count is variadic too: fields with a 32-bit count fetch a uint32, the others a 16-bit
    // value promoted to int.
    if (TIFFFieldSetGetCountSize(field) == 4)
        return TIFFSetField(tif, tag, count, values);
    return TIFFSetField(tif, tag, int(count), values);
}

// One transfer table of 2^8 entries per colour sample, or one for all.
bool setTransferFunction(TIFF* tif, const Exiv2::Exifdatum& datum, int colourSamples)
{
    if (datum.count() != 256 && datum.count() != 256 * colourSamples)
        return false;
    std::vector<std::uint16_t> table(std::size_t(datum.count()));
    for (long i = 0; i < datum.count(); ++i)
        table[std::size_t(i)] = std::uint16_t(datum.toLong(i));
    const std::uint16_t* first = table.data();
    const bool each = datum.count() > 256;
    // libtiff takes three pointers for colour. For three samples the tables start at 0, 256 and
    // 512; a single table is passed three times.
    return TIFFSetField(tif, TIFFTAG_TRANSFERFUNCTION, first, each ? first + 256 : first, each ? first + 512 : first);
}

// One Exif value as a tag of the directory being made. A tag libtiff does not
// know there, or a value it refuses, is left out.
void setTag(TIFF* tif, const Exiv2::Exifdatum& datum, int colourSamples)
{
    // Looked up by tag alone, so the type libtiff registered decides the conversion, not the one
    // Exiv2 holds.
    const TIFFField* field = TIFFFindField(tif, datum.tag(), TIFF_ANY);
    if (!field || datum.count() == 0)
        return;
    if (datum.tag() == TIFFTAG_TRANSFERFUNCTION) {
        setTransferFunction(tif, datum, colourSamples);
        return;
    }
    if (TIFFFieldDataType(field) == TIFF_ASCII) {
        TIFFSetField(tif, datum.tag(), datum.toString().c_str());
        return;
    }
    // Without an element size there is no telling how to pack the values.
    if (TIFFFieldSetGetSize(field) == 0)
        return;
    const int writeCount = TIFFFieldWriteCount(field);
    if (TIFFFieldPassCount(field)) {
        const auto values = packedValues(datum, field, datum.count());
        setCountedValues(tif, datum.tag(), field, std::uint32_t(datum.count()), values.data());
    } else if (writeCount > 1) {
        TIFFSetField(tif, datum.tag(), packedValues(datum, field, writeCount).data());
    } else if (writeCount == 1) {
        setSingleValue(tif, datum, field);
    }
}

// Tags the encoder owns: the layout of the written pixels and the links to the
// sub-directories.
bool isLayoutTag(std::uint16_t tag)
{
    // Copied from a source picture, these would contradict the strips written here or point to
    // offsets of another file.
    static const std::uint16_t owned[] = {
        TIFFTAG_SUBFILETYPE,  TIFFTAG_IMAGEWIDTH,      TIFFTAG_IMAGELENGTH,  TIFFTAG_BITSPERSAMPLE,
        TIFFTAG_COMPRESSION,  TIFFTAG_PHOTOMETRIC,     TIFFTAG_STRIPOFFSETS, TIFFTAG_SAMPLESPERPIXEL,
        TIFFTAG_ROWSPERSTRIP, TIFFTAG_STRIPBYTECOUNTS, TIFFTAG_PLANARCONFIG, TIFFTAG_EXTRASAMPLES,
        TIFFTAG_SUBIFD,       TIFFTAG_EXIFIFD,         TIFFTAG_GPSIFD,       TIFFTAG_INTEROPERABILITYIFD,
        TIFFTAG_JPEGIFOFFSET, TIFFTAG_JPEGIFBYTECOUNT, TIFFTAG_TILEWIDTH,    TIFFTAG_TILELENGTH,
        TIFFTAG_TILEOFFSETS,  TIFFTAG_TILEBYTECOUNTS,  TIFFTAG_SAMPLEFORMAT, TIFFTAG_FILLORDER,
    };
    return std::find(std::begin(owned), std::end(owned), tag) != std::end(owned);
}

void setImageTags(TIFF* tif, const Exiv2::ExifData& exif, int colourSamples)
{
    for (const Exiv2::Exifdatum& datum : exif) {
        if (datum.groupName() == "Image" && !isLayoutTag(datum.tag()))
            setTag(tif, datum, colourSamples);
    }
}

// An Exif or GPS directory as Exiv2 holds it, values in their own types
// (libtiff would keep rationals as floats): the entries by tag, then the
// values longer than four bytes, each at an even offset.
QByteArray directoryBytes(const Exiv2::ExifData& exif, const char* group, std::uint32_t at)
{
    std::vector<const Exiv2::Exifdatum*> entries;
    for (const Exiv2::Exifdatum& datum : exif) {
        if (datum.groupName() == group && datum.size() > 0)
            entries.push_back(&datum);
    }
    // TIFF wants the entries of a directory in ascending tag order, which Exiv2's container does
    // not promise.
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->tag() < b->tag(); });
    // Two bytes of count, 12 per entry and four for the next directory's offset: 2 entries make 30
    // bytes, so with `at` 1000 the first long value lands at 1030.
    const auto headerBytes = std::uint32_t(2 + 12 * entries.size() + 4);
    QByteArray table, values;
    const auto put = [&table](auto value) { table.append(reinterpret_cast<const char*>(&value), sizeof value); };
    put(std::uint16_t(entries.size()));
    for (const Exiv2::Exifdatum* datum : entries) {
        // Comments are undefined bytes in the file.
        const auto type = datum->typeId() == Exiv2::comment ? Exiv2::undefined : datum->typeId();
        QByteArray value(qsizetype(datum->size()), '\0');
        datum->copy(reinterpret_cast<Exiv2::byte*>(value.data()), Exiv2::littleEndian);
        put(std::uint16_t(datum->tag()));
        put(std::uint16_t(type));
        // The entry counts elements, not bytes: 24 bytes of rationals are 3. The minimum of 1
        // guards the division against a type without a size.
        put(std::uint32_t(value.size() / std::max<long>(1, Exiv2::TypeInfo::typeSize(type))));
        // Values of up to four bytes sit in the entry itself, padded on the right; longer ones
        // leave their offset there.
        if (value.size() <= 4) {
            table.append(value.leftJustified(4, '\0'));
        } else {
            put(std::uint32_t(at + headerBytes + values.size()));
            values.append(value);
            // `at` and the header size are even, so keeping `values` even keeps the next offset
            // even.
            if (values.size() % 2)
                values.append('\0');
        }
    }
    // No further directory follows this one.
    put(std::uint32_t(0));
    return table + values;
}

// Appended where the file ends, before the image's own directory, which the
// tag links to it. False when the device fails.
bool appendDirectory(TIFF* tif, DeviceSink& sink, const Exiv2::ExifData& exif, const char* group, ttag_t tag)
{
    // Nothing to write counts as success; false is kept for a failing device.
    if (std::none_of(exif.begin(), exif.end(), [group](const Exiv2::Exifdatum& d) { return d.groupName() == group; }))
        return true;
    // Adding 1 and clearing the lowest bit rounds up to even: 101 becomes 102, 8 stays 8.
    const qint64 at = (std::max<qint64>(sink.device.size(), 8) + 1) & ~qint64(1); // past the header, at an even offset
    const QByteArray bytes = directoryBytes(exif, group, std::uint32_t(at));
    if (!sink.seek(at) || !sink.write(bytes.constData(), bytes.size()))
        return false;
    // Takes effect when TIFFWriteDirectory writes the main directory, so it has to be set before
    // that.
    TIFFSetField(tif, tag, std::uint64_t(at));
    return true;
}

void setBytes(TIFF* tif, ttag_t tag, QByteArray bytes)
{
    const TIFFField* field = TIFFFindField(tif, tag, TIFF_ANY);
    const int element = field ? TIFFFieldSetGetSize(field) : 0;
    if (element <= 0 || bytes.isEmpty())
        return;
    // Filled with zeros to whole elements, since the count passed on is in elements: 10 bytes of a
    // four-byte type become 12 and a count of 3.
    bytes.resize((bytes.size() + element - 1) / element * element, '\0');
    setCountedValues(tif, tag, field, std::uint32_t(bytes.size() / element), bytes.constData());
}

void setIptcAndXmp(TIFF* tif, const WrittenMetadata& metadata)
{
    if (!metadata.iptc.empty()) {
        const Exiv2::DataBuf iptc = Exiv2::IptcParser::encode(metadata.iptc);
        // Whole 32-bit words, as readers that take the tag for longs expect.
        QByteArray bytes(reinterpret_cast<const char*>(iptc.pData_), iptc.size_);
        setBytes(tif, TIFFTAG_RICHTIFFIPTC, bytes.leftJustified((bytes.size() + 3) / 4 * 4, '\0'));
    }
    std::string xmp;
    // A packet that Exiv2 fails to encode is left out, and the picture is written without it.
    if (!metadata.xmp.empty() && Exiv2::XmpParser::encode(xmp, metadata.xmp) == 0)
        setBytes(tif, TIFFTAG_XMLPACKET, QByteArray::fromStdString(xmp));
}

struct Layout {
    QImage pixels; // grey, or colour premultiplied (flattened over black when alpha is not written)
    int samples = 3;
    bool alpha = false;
    qint64 rowBytes() const { return qint64(pixels.width()) * samples; }
};

Layout layoutOf(const EncodeRequest& request)
{
    Layout layout;
    // An opaque picture is written without a fourth channel even when alpha is asked for.
    layout.alpha = writesAlpha(request) && !isOpaque(request.image);
    // Translucent pixels are made straight row by row, without a converted copy.
    layout.pixels = layout.alpha ? request.image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                 : encoderPixels(request.image, false);
    layout.samples = layout.pixels.format() == QImage::Format_Grayscale8 ? 1 : layout.alpha ? 4 : 3;
    return layout;
}

// Has to run before the metadata tags: libtiff uses the sample counts set here to decide how many
// transfer tables to take.
void setImageFields(TIFF* tif, const Layout& layout, const EncodeRequest& request, std::uint32_t rowsPerStrip)
{
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(layout.pixels.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(layout.pixels.height()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, layout.samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    if (layout.alpha) {
        // Unassociated alpha, meaning straight colour, which is what packRow produces by undoing
        // the premultiplication.
        const std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, request.dpiX);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, request.dpiY);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
}

// One row in TIFF sample order: straight colour, then alpha where written.
void packRow(const Layout& layout, int y, uchar* out)
{
    const uchar* in = layout.pixels.constScanLine(y);
    const int width = layout.pixels.width();
    if (layout.samples == 1) {
        std::memcpy(out, in, std::size_t(width));
        return;
    }
    const auto* rgb = reinterpret_cast<const QRgb*>(in);
    for (int x = 0; x < width; ++x) {
        const QRgb p = layout.alpha ? qUnpremultiply(rgb[x]) : rgb[x];
        *out++ = uchar(qRed(p));
        *out++ = uchar(qGreen(p));
        *out++ = uchar(qBlue(p));
        if (layout.alpha)
            *out++ = uchar(qAlpha(p));
    }
}

// Converts a block of rows in parallel, then writes its strips in sequence, as the TIFF handle is
// shared.
bool writeStrips(TIFF* tif, const Layout& layout, int rowsPerStrip)
{
    const int height = layout.pixels.height();
    const qint64 rowBytes = layout.rowBytes();
    // A pass holds whole strips: with 100 rows per strip, 512 / 100 * 100 = 500. A strip taller
    // than 512 rows makes the product 0, and the maximum then gives one strip per pass.
    const int rowsPerPass = std::max(rowsPerStrip, kRowsPerPass / rowsPerStrip * rowsPerStrip);
    std::vector<uchar> pass(std::size_t(rowBytes * std::min(rowsPerPass, height)));
    for (int top = 0; top < height; top += rowsPerPass) {
        const int rows = std::min(rowsPerPass, height - top);
        forEachRowBand(rows, layout.pixels.width(), [&](int first, int last) {
            // Bands write separate rows of `pass`, so they need no locking between them.
            for (int y = first; y < last; ++y)
                packRow(layout, top + y, pass.data() + rowBytes * y);
        });
        for (int y = 0; y < rows; y += rowsPerStrip) {
            // The last strip may be shorter than the rest.
            const tmsize_t bytes = tmsize_t(rowBytes * std::min(rowsPerStrip, rows - y));
            // Without compression the packed rows are already what the file holds, so the raw call
            // skips libtiff's encoder.
            if (TIFFWriteRawStrip(tif, TIFFComputeStrip(tif, std::uint32_t(top + y), 0), pass.data() + rowBytes * y,
                                  bytes)
                != bytes)
                return false;
        }
    }
    return true;
}

} // namespace

bool writeTiff(const EncodeRequest& request, QIODevice& device)
{
    const Layout layout = layoutOf(request);
    // Checked before the division below, where a null image's width of 0 would make rowBytes()
    // zero.
    if (layout.pixels.isNull())
        return false;
    // 4000 RGB pixels take 12000 bytes a row, giving 262144 / 12000 = 21 rows. A row longer than a
    // strip's target still gets a strip of its own, and a low picture gets one strip of its full
    // height.
    const int rowsPerStrip = int(std::clamp<qint64>(kStripBytes / layout.rowBytes(), 1, layout.pixels.height()));
    // Declared before the handle, so it is destroyed after it: TIFFClose can still write through
    // the sink, on the early returns as well.
    DeviceSink sink{device};
    TiffHandle tif = openOn(sink);
    if (!tif)
        return false;
    setImageFields(tif.get(), layout, request, std::uint32_t(rowsPerStrip));
    if (const WrittenMetadata* metadata = request.metadata) {
        // The count leaves out alpha, since transfer tables belong to the colour samples.
        setImageTags(tif.get(), metadata->exif, layout.samples - (layout.alpha ? 1 : 0));
        setIptcAndXmp(tif.get(), *metadata);
        if (!appendDirectory(tif.get(), sink, metadata->exif, "Photo", TIFFTAG_EXIFIFD)
            || !appendDirectory(tif.get(), sink, metadata->exif, "GPSInfo", TIFFTAG_GPSIFD))
            return false;
    }
    // The directory goes last, when the strip offsets it lists are known, and is not written if a
    // strip failed.
    return writeStrips(tif.get(), layout, rowsPerStrip) && TIFFWriteDirectory(tif.get());
}
