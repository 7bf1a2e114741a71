/*
 * Turns the bytes of a TIFF held in memory into a picture smaller than the whole. Callbacks let
 * libtiff read those bytes as if they were a file. The reader takes the size and colour profile of
 * the first directory, looks for an embedded reduced image that is large enough, and otherwise
 * samples every so many rows and columns. The helpers work on whichever directory libtiff has
 * current, and the search moves it, so a directory must be selected again before its pixels are
 * read. A null image is the one answer for both failure and "not worth it".
 */
#include "platform/imageio/TiffReducedRead.h"

#include <tiffio.h>

#include <QColorSpace>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The handle libtiff passes back to each callback. It borrows the bytes, so they must outlive the
// open TIFF.
struct Source {
    const QByteArray* data;
    qint64 position = 0;
};

Source& sourceOf(thandle_t handle) { return *static_cast<Source*>(handle); }

tmsize_t readSource(thandle_t handle, void* buffer, tmsize_t size)
{
    // The count is cut to what is left: with 100 bytes, position 90 and a request for 20, it
    // copies 10. A position past the end gives 0, which libtiff sees as a short read.
    Source& s = sourceOf(handle);
    const qint64 n = std::clamp<qint64>(s.data->size() - s.position, 0, size);
    std::memcpy(buffer, s.data->constData() + s.position, std::size_t(n));
    s.position += n;
    return tmsize_t(n);
}

// The file is opened for reading, so a write is answered with failure.
tmsize_t writeNothing(thandle_t, void*, tmsize_t) { return -1; }

toff_t seekSource(thandle_t handle, toff_t offset, int whence)
{
    Source& s = sourceOf(handle);
    // An offset from the end arrives as a wrapped unsigned number; the cast to qint64 makes it
    // negative again. A target before the start is refused and leaves the position alone, while
    // one past the end is accepted.
    const qint64 base = whence == SEEK_CUR ? s.position : whence == SEEK_END ? s.data->size() : 0;
    const qint64 target = base + qint64(offset);
    if (target < 0)
        return toff_t(-1);
    s.position = target;
    return toff_t(target);
}

// The bytes belong to the caller, so closing has nothing to release.
int closeNothing(thandle_t) { return 0; }

toff_t sourceSize(thandle_t handle) { return toff_t(sourceOf(handle).data->size()); }

// Returning 1 tells libtiff the message is dealt with, so it does not go on to the global
// handlers.
int ignoreMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

TiffHandle openOn(Source& source)
{
    // The options are needed only during the open call and are freed on return. The address of
    // source stays in the TIFF, so source must not move or die before the handle does.
    std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(),
                                                                             TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), ignoreMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), ignoreMessage, nullptr);
    // The "m" turns memory mapping off, so the map and unmap callbacks can be null.
    return TiffHandle(TIFFClientOpenExt("data", "rm", &source, readSource, writeNothing, seekSource, closeNothing,
                                        sourceSize, nullptr, nullptr, options.get()));
}

QSize directorySize(TIFF* tif)
{
    // A missing tag leaves its zero, which gives the empty size. So does a side too large for the
    // int that QSize holds.
    std::uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    return width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX ? QSize(int(width), int(height))
                                                                                : QSize();
}

bool markedReduced(TIFF* tif)
{
    std::uint32_t type = 0;
    // The tag is a set of bits, so the reduced bit is tested alone: it may be set together with
    // others.
    return TIFFGetField(tif, TIFFTAG_SUBFILETYPE, &type) && (type & FILETYPE_REDUCEDIMAGE);
}

bool covers(QSize size, QSize atLeast) { return size.width() >= atLeast.width() && size.height() >= atLeast.height(); }

// The same picture when its sides keep the whole picture's proportions.
bool sameShape(QSize reduced, QSize whole)
{
    // The ratios may differ by 1%, which allows for rounded sides. For 6000x4000 the ratio is 1.5
    // and the margin 0.015: 161x107 (1.505) passes, 160x120 (1.333) does not. Both heights must be
    // non-zero.
    return std::abs(double(reduced.width()) / reduced.height() - double(whole.width()) / whole.height())
           < 0.01 * double(whole.width()) / whole.height();
}

QColorSpace embeddedColorSpace(TIFF* tif)
{
    std::uint32_t length = 0;
    void* profile = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_ICCPROFILE, &length, &profile) || !profile || length == 0)
        return {};
    // libtiff owns the profile memory, so the bytes are copied into the QByteArray.
    return QColorSpace::fromIccProfile(QByteArray(static_cast<const char*>(profile), qsizetype(length)));
}

// One libtiff reader of the current directory's pixels as 8-bit RGBA, rows in
// stored order.
class RgbaReader {
public:
    explicit RgbaReader(TIFF* tif)
    {
        char message[1024] = {};
        // Begin runs only if the layout is supported, and ok_ records that it succeeded, since
        // only then may the destructor call End. The 0 lets libtiff carry on past data it cannot
        // decode.
        ok_ = TIFFRGBAImageOK(tif, message) && TIFFRGBAImageBegin(&image_, tif, 0, message);
        // No flip: the picture is turned upright later, from its orientation tag.
        image_.req_orientation = image_.orientation;
    }
    ~RgbaReader()
    {
        if (ok_)
            TIFFRGBAImageEnd(&image_);
    }
    // A copy would make End release the same libtiff buffers twice.
    RgbaReader(const RgbaReader&) = delete;
    RgbaReader& operator=(const RgbaReader&) = delete;

    bool ok() const { return ok_; }

    // Rows from y on into pixels, width() each.
    bool read(std::uint32_t* pixels, int y, int rows)
    {
        image_.row_offset = y;
        image_.col_offset = 0;
        return TIFFRGBAImageGet(&image_, pixels, image_.width, std::uint32_t(rows));
    }

private:
    TIFFRGBAImage image_{};
    bool ok_ = false;
};

QImage rgbaImage(QSize size)
{
    // libtiff packs red in the low byte and premultiplies the alpha it reads.
    return QImage(size, QImage::Format_RGBA8888_Premultiplied);
}

// The current directory read whole.
QImage readWhole(TIFF* tif, QSize size)
{
    RgbaReader reader(tif);
    QImage image = rgbaImage(size);
    // libtiff writes the rows back to back, so one call can fill the image only when its lines
    // have no padding.
    if (!reader.ok() || image.isNull() || image.bytesPerLine() != qsizetype(size.width()) * 4)
        return {};
    if (!reader.read(reinterpret_cast<std::uint32_t*>(image.bits()), 0, size.height()))
        return {};
    return image;
}

// Every step-th row and column of the current directory.
QImage readSampled(TIFF* tif, QSize size, int step)
{
    RgbaReader reader(tif);
    // Rounding up keeps the last partial step: width 10 with step 4 gives 3 columns, taken from 0,
    // 4 and 8. The last index stays below the full side.
    const QSize reduced((size.width() + step - 1) / step, (size.height() + step - 1) / step);
    QImage image = rgbaImage(reduced);
    if (!reader.ok() || image.isNull())
        return {};
    std::vector<std::uint32_t> row(std::size_t(size.width()));
    for (int y = 0; y < reduced.height(); ++y) {
        if (!reader.read(row.data(), y * step, 1))
            return {};
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < reduced.width(); ++x)
            out[x] = row[std::size_t(x) * std::size_t(step)];
    }
    return image;
}

// Uncompressed grey or RGB samples of 8 or 16 bits in one plane, with or
// without alpha: rows that can be read straight from the data.
struct PlainRows {
    std::uint16_t colours = 0; // 1 for grey
    // Counts the alpha or other extra sample too, so it sets the distance between pixels.
    std::uint16_t samples = 0;
    int bytesPerSample = 0;
    bool alpha = false;
    bool premultiplied = false;
    std::uint32_t rowsPerStrip = 0;
    qsizetype rowBytes = 0;
    int highByte = 0; // of a 16-bit sample
};

std::optional<PlainRows> plainRows(TIFF* tif)
{
    std::uint16_t compression = 0, planar = 0, bits = 0, photometric = 0;
    PlainRows rows;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &rows.samples);
    // Without the tag, libtiff's default is a huge number, which puts every row in strip 0.
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows.rowsPerStrip);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric) || compression != COMPRESSION_NONE
        || planar != PLANARCONFIG_CONTIG || (bits != 8 && bits != 16) || TIFFIsTiled(tif) || rows.rowsPerStrip == 0)
        return std::nullopt;
    // Other photometric kinds, such as palette or white-is-zero grey, get 0 and are refused here,
    // because their samples would need converting.
    rows.colours = photometric == PHOTOMETRIC_RGB ? 3 : photometric == PHOTOMETRIC_MINISBLACK ? 1 : 0;
    if (rows.colours == 0 || rows.samples < rows.colours || rows.samples > rows.colours + 1)
        return std::nullopt;
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    if (rows.samples > rows.colours && TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra)
        && extraCount == 1) {
        // An extra sample of another kind leaves alpha false: it is stepped over and the pixel
        // comes out opaque.
        rows.alpha = extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA;
        rows.premultiplied = extra[0] == EXTRASAMPLE_ASSOCALPHA;
    }
    rows.bytesPerSample = bits / 8;
    rows.rowBytes = TIFFScanlineSize(tif);
    // The samples are taken from the file without byte swapping, so the file's own order decides.
    // 0x1234 is stored as 34 12 in a little-endian file, and its high byte is at offset 1.
    rows.highByte = rows.bytesPerSample == 2 && !TIFFIsBigEndian(tif) ? 1 : 0;
    return rows;
}

// Every step-th row and column of the current directory, straight from the data.
QImage readPlainSampled(TIFF* tif, const QByteArray& data, const PlainRows& rows, QSize size, int step)
{
    const QSize reduced((size.width() + step - 1) / step, (size.height() + step - 1) / step);
    QImage image(reduced, rows.premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888);
    if (image.isNull())
        return {};
    const int pixelBytes = rows.samples * rows.bytesPerSample;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    for (int y = 0; y < reduced.height(); ++y) {
        // With 8 rows per strip and step 5, output row 3 is stored row 15: strip 1, 7 rows into
        // it.
        const std::uint32_t stored = std::uint32_t(y * step);
        const std::uint32_t strip = stored / rows.rowsPerStrip;
        const std::uint64_t at =
            TIFFGetStrileOffset(tif, strip) + std::uint64_t(stored % rows.rowsPerStrip) * rows.rowBytes;
        if (at + std::uint64_t(rows.rowBytes) > std::uint64_t(data.size()))
            return {};
        uchar* out = image.scanLine(y);
        for (int x = 0; x < reduced.width(); ++x, out += 4) {
            // Only the high byte of a 16-bit sample is kept. For 16-bit RGBA a pixel is 8 bytes,
            // so with step 3 output column 2 starts 48 bytes into the row.
            const uchar* in = bytes + at + std::size_t(x) * step * pixelBytes + rows.highByte;
            const auto sample = [&](int i) { return in[i * rows.bytesPerSample]; };
            const bool grey = rows.colours == 1;
            out[0] = sample(0);
            out[1] = grey ? sample(0) : sample(1);
            out[2] = grey ? sample(0) : sample(2);
            out[3] = rows.alpha ? sample(rows.samples - 1) : 255;
        }
    }
    return image;
}

// The smallest reduced image of the picture in the file that covers atLeast:
// a SubIFD of the first directory or a later directory marked reduced.
std::optional<toff_t> smallestReducedImage(TIFF* tif, QSize whole, QSize atLeast)
{
    std::vector<toff_t> offsets;
    std::uint16_t count = 0;
    toff_t* subIfds = nullptr;
    // The list belongs to the current directory and must be copied before TIFFReadDirectory
    // replaces it.
    if (TIFFGetField(tif, TIFFTAG_SUBIFD, &count, &subIfds) && subIfds)
        offsets.assign(subIfds, subIfds + count);
    // Reduced images follow the picture; a long run of pages is not searched.
    for (int pages = 0; pages < 16 && TIFFReadDirectory(tif); ++pages)
        offsets.push_back(TIFFCurrentDirOffset(tif));
    std::optional<toff_t> best;
    QSize bestSize;
    for (const toff_t offset : offsets) {
        if (!TIFFSetSubDirectory(tif, offset) || !markedReduced(tif))
            continue;
        const QSize size = directorySize(tif);
        // The empty test comes before sameShape, which divides by the height. An image as wide as
        // the whole would save nothing.
        if (size.isEmpty() || !covers(size, atLeast) || size.width() >= whole.width() || !sameShape(size, whole))
            continue;
        // For a whole of 6000x4000 and a wanted 1000x600, 1500x1000 is chosen over 3000x2000, and
        // 750x500 is already out. On equal widths the earlier offset stays, so a SubIFD goes
        // before a later directory.
        if (!best || size.width() < bestSize.width()) {
            best = offset;
            bestSize = size;
        }
    }
    return best;
}

// Rows the library reads to reach the last row of a strip.
std::uint32_t rowsPerRead(TIFF* tif)
{
    std::uint32_t rows = 1;
    // Without the tag the default is a huge number, so a picture in a single strip never counts as
    // having strips shorter than the step.
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows);
    return std::max<std::uint32_t>(rows, 1);
}

// The largest step whose sampled picture still covers atLeast.
int sampleStep(QSize whole, QSize atLeast)
{
    if (atLeast.isEmpty())
        return 1;
    // The smaller quotient keeps both sides covered: 6000x4000 for 1000x600 gives min(6, 6) = 6,
    // and a picture of 1000x667.
    return std::max(1, std::min(whole.width() / atLeast.width(), whole.height() / atLeast.height()));
}

} // namespace

QImage readTiffReduced(const QByteArray& data, QSize atLeast)
{
    // Declared before the handle, so it is destroyed after the TIFF that points to it.
    Source source{&data};
    const TiffHandle tif = openOn(source);
    if (!tif)
        return {};
    const QSize whole = directorySize(tif.get());
    if (whole.isEmpty() || !covers(whole, atLeast))
        return {};
    // The profile and the offset are taken now, while the first directory is still current.
    const QColorSpace colorSpace = embeddedColorSpace(tif.get());
    const toff_t first = TIFFCurrentDirOffset(tif.get());
    QImage image;
    if (const std::optional<toff_t> reduced = smallestReducedImage(tif.get(), whole, atLeast)) {
        // The search ends on the last directory it tried, not on the best one.
        TIFFSetSubDirectory(tif.get(), *reduced);
        image = readWhole(tif.get(), directorySize(tif.get()));
    } else if (TIFFSetSubDirectory(tif.get(), first) && !TIFFIsTiled(tif.get())) {
        const int step = sampleStep(whole, atLeast);
        // Step 1 would be the whole picture, which this read is meant to avoid.
        if (step <= 1)
            return {};
        if (const std::optional<PlainRows> rows = plainRows(tif.get()))
            image = readPlainSampled(tif.get(), data, *rows, whole, step);
        else if (rowsPerRead(tif.get()) < std::uint32_t(step))
            image = readSampled(tif.get(), whole, step);
    }
    if (!image.isNull())
        image.setColorSpace(colorSpace);
    return image;
}
