// Baseline and progressive JPEG in RGB or grey, decoded by libjpeg-turbo
// straight into the 32-bit or grey rows of the image, with the settings Qt's
// JPEG reader uses (accurate integer DCT, smooth upsampling), so that the
// pixels are the same as the Qt decoder's. CMYK files, and any file the
// library stops on part-way, go to the Qt decoder, which reads them as before;
// but not a file of more scans than the intake reads, nor one whose memory
// cannot be had. Decoded on all cores, a picture opens where it opens decoded
// on one.

#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/IntakeLimits.h"
#include "platform/imageio/JpegLibrary.h"
#include "platform/imageio/JpegScanSplit.h"
#include "platform/imageio/JpegSegments.h"
#include "platform/imageio/UTType.h"
#include "platform/quartz/PixelRows.h"

#include <QColorSpace>
#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <jerror.h>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

namespace {

// One libjpeg reader over the file's bytes, made and released with the object.
struct Decompression {
    jpeg_decompress_struct info;
    JpegErrors errors;
    JpegProgressWatch watch;

    Decompression() { std::memset(&info, 0, sizeof info); }
    ~Decompression() { jpeg_destroy_decompress(&info); } // safe on a struct never created
    Decompression(const Decompression&) = delete;
    Decompression& operator=(const Decompression&) = delete;
};

// The library steps, each returning false where the library gave up. Their
// frames hold nothing to destroy, as the jump back skips destructors.
bool readHeader(Decompression& d, const QByteArray& data)
{
    d.info.err = JpegErrorsInstall(d.errors);
    if (setjmp(d.errors.jump))
        return false;
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_save_markers(&d.info, JPEG_APP0 + 2, 0xFFFF); // the ICC profile
    return jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK;
}

// A band's file as the split makes it, a piece at a time.
struct BandFileSource {
    jpeg_source_mgr manager;
    JpegScanSplit::BandFile* band;
};

static_assert(std::is_standard_layout_v<BandFileSource> && offsetof(BandFileSource, manager) == 0);

boolean fillFromBand(j_decompress_ptr info)
{
    auto& source = *reinterpret_cast<BandFileSource*>(info->src); // the manager is the first member
    std::span<const std::uint8_t> bytes = source.band->next();
    static const JOCTET kEnd[] = {0xFF, JPEG_EOI}; // past the end, as libjpeg's own sources do
    if (bytes.empty())
        bytes = kEnd;
    source.manager.next_input_byte = bytes.data();
    source.manager.bytes_in_buffer = bytes.size();
    return TRUE;
}

void skipInBand(j_decompress_ptr info, long count)
{
    jpeg_source_mgr& source = *info->src;
    for (; count > long(source.bytes_in_buffer); fillFromBand(info))
        count -= long(source.bytes_in_buffer);
    if (count > 0) {
        source.next_input_byte += count;
        source.bytes_in_buffer -= std::size_t(count);
    }
}

void noSourceStep(j_decompress_ptr) {}

bool readBandHeader(Decompression& d, BandFileSource& source)
{
    source.manager = {nullptr, 0, noSourceStep, fillFromBand, skipInBand, jpeg_resync_to_restart, noSourceStep};
    d.info.err = JpegErrorsInstall(d.errors);
    if (setjmp(d.errors.jump))
        return false;
    jpeg_create_decompress(&d.info);
    d.info.src = &source.manager;
    return jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK;
}

bool startOutput(Decompression& d)
{
    if (setjmp(d.errors.jump))
        return false;
    jpeg_start_decompress(&d.info);
    return true;
}

// After the library gave up: where that was for more scans than the intake
// reads or for want of memory, so that no other road is tried.
void throwWhereRefused(const Decompression& d)
{
    if (d.watch.tooManyScans)
        throw ImageDecodeRefused{ImageIntakeTooManyScans()};
    if (d.errors.manager.msg_code == JERR_OUT_OF_MEMORY)
        throw std::bad_alloc();
}

// One call's worth of rows (a few) into rows; 0 where the library gave up.
JDIMENSION readSomeRows(Decompression& d, JSAMPROW* rows, JDIMENSION most)
{
    if (setjmp(d.errors.jump))
        return 0;
    return jpeg_read_scanlines(&d.info, rows, most);
}

// Fills rows[0, count) a call's worth at a time, so that a stop takes effect between them.
bool readRows(Decompression& d, JSAMPROW* rows, JDIMENSION count, const std::function<bool()>& stopped)
{
    for (JDIMENSION done = 0; done < count;) {
        if (stopped())
            return false;
        const JDIMENSION read = readSomeRows(d, rows + done, count - done);
        if (read == 0)
            return false;
        done += read;
    }
    return true;
}

bool finishOutput(Decompression& d)
{
    if (setjmp(d.errors.jump))
        return false;
    jpeg_finish_decompress(&d.info);
    return true;
}

// The smallest of the scales 1/8, 2/8 and 4/8 whose output still covers
// atLeast; else 4/8 where it falls short by at most an eighth (a 6000 x 4000
// photo on a 3840 x 2160 screen), as a preview a little soft until the whole
// picture arrives beats waiting for it; 8 for none. The library has fast
// transforms for these only: at 3/8 a reduced read costs more than a full one.
unsigned reducedScale(QSize stored, QSize atLeast)
{
    const auto reaches = [&](unsigned eighths, std::int64_t part) {
        const auto scaled = [eighths](int side) { return (std::int64_t(side) * eighths + 7) / 8; };
        return scaled(stored.width()) * 8 >= atLeast.width() * part
               && scaled(stored.height()) * 8 >= atLeast.height() * part;
    };
    for (unsigned eighths = 1; eighths < 8; eighths *= 2) {
        if (reaches(eighths, 8))
            return eighths;
    }
    return reaches(4, 7) ? 4 : 8;
}

// The profile's bytes in `icc` (the caller frees them), or false for none.
bool readIccProfile(Decompression& d, JOCTET** icc, unsigned int* length)
{
    if (setjmp(d.errors.jump))
        return false;
    return jpeg_read_icc_profile(&d.info, icc, length);
}

QColorSpace embeddedColorSpace(Decompression& d)
{
    JOCTET* icc = nullptr;
    unsigned int length = 0;
    if (!readIccProfile(d, &icc, &length))
        return {};
    const QByteArray profile(reinterpret_cast<const char*>(icc), static_cast<qsizetype>(length));
    std::free(icc);
    return QColorSpace::fromIccProfile(profile);
}

bool supportedColourSpace(J_COLOR_SPACE space)
{
    return space == JCS_GRAYSCALE || space == JCS_YCbCr || space == JCS_RGB;
}

// The JFIF density in dots per metre as Qt's reader sets it on the image.
void setDensity(QImage& image, const jpeg_decompress_struct& info)
{
    const double perMetre = info.density_unit == 1 ? 100 / 2.54 : info.density_unit == 2 ? 100 : 0;
    if (perMetre == 0)
        return;
    image.setDotsPerMeterX(static_cast<int>(perMetre * info.X_density));
    image.setDotsPerMeterY(static_cast<int>(perMetre * info.Y_density));
}

// Qt's reader refuses pictures whose pixels, counted at 4 bytes whatever the
// format, pass its allocation limit.
bool withinQtAllocationLimit(QSize size)
{
    const qint64 megabytes = QImageReader::allocationLimit();
    return megabytes <= 0 || ImageIntakePixelBytes(size) <= megabytes * 1024 * 1024;
}

class JpegDecoder : public ImageDecoder {
public:
    JpegDecoder(const QByteArray& data, ImageHeader header, const JpegSplitLimits& limits)
        : data_(data), header_(std::move(header)), limits_(limits)
    {}

    std::optional<ImageHeader> header() override { return header_; }

    QImage read() override
    {
        if (!withinQtAllocationLimit(header_.size))
            return {};
        refuseManyScans();
        QImage image = decodeSplit();
        if (image.isNull() && !stopped())
            image = decode(8);
        if (!image.isNull() || stopped())
            return image;
        if (auto qt = QtImageDecoderCreate(data_))
            return qt->read();
        return {};
    }

    QImage readReduced(QSize atLeast) override
    {
        const unsigned eighths = reducedScale(header_.size, atLeast);
        if (eighths == 8)
            return {};
        refuseManyScans();
        return decode(eighths);
    }

    bool readBands(const RowBandSink& sink) override
    {
        if (!withinQtAllocationLimit(header_.size))
            return false;
        refuseManyScans();
        Decompression d;
        if (!readHeader(d, data_) || !startAtScale(d, 8))
            return false;
        const int height = int(d.info.output_height);
        const QColorSpace space = embeddedColorSpace(d);
        for (int first = 0; first < height; first += kBandRows) {
            // Each band in memory of its own: the sink may still hold the last.
            QImage band = rowsImage(std::min(kBandRows, height - first), space, d.info);
            std::vector<JSAMPROW> rows = rowsOf(band);
            if (!readRows(d, rows.data(), JDIMENSION(band.height()), [this] { return stopped(); })
                || !sink(std::move(band), first))
                return false;
        }
        return finishOutput(d);
    }

    bool readBandsAtOnce(const RowBandSink& sink) override
    {
        if (!withinQtAllocationLimit(header_.size))
            return false;
        refuseManyScans();
        Decompression d;
        if (!worthSplitting() || !readHeader(d, data_))
            return false;
        const std::optional<JpegScanSplit> split = splitScan(d);
        if (!split || !takesTheEnd(*split))
            return false;
        const QColorSpace space = embeddedColorSpace(d);
        return inBands(*split, [&](JpegScanSplit::BandFile& band, int firstRow, int rows) {
            return decodeBand(band, rows, [&](Decompression& b) {
                // A band a few rows at a time, so that the cores hold little
                // beside the picture; a piece the sink let go of is used again.
                QImage piece;
                for (int done = 0; done < rows; done += kPieceRows) {
                    const int count = std::min(kPieceRows, rows - done);
                    if (piece.isNull() || !piece.isDetached() || piece.height() != count)
                        piece = rowsImage(count, space, d.info);
                    std::vector<JSAMPROW> lines = rowsOf(piece);
                    if (!readRows(b, lines.data(), JDIMENSION(count), [this] { return stopped(); })
                        || !sink(piece, firstRow + done))
                        return false;
                }
                return true;
            });
        });
    }

private:
    // Few enough rows to stay in cache while they are turned, enough that
    // handing them over costs little.
    static constexpr int kBandRows = 64;
    // The rows each core hands out at a time when all decode at once.
    static constexpr int kPieceRows = 32;

    QImage::Format format() const { return header_.grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32; }

    // Before libjpeg takes in any scan; once for the preview and the picture.
    void refuseManyScans()
    {
        if (!scansCounted_)
            JpegRefuseManyScans(data_);
        scansCounted_ = true;
    }

    // An image of its own for that many rows of the picture, with its colour
    // space and density.
    QImage rowsImage(int rows, const QColorSpace& space, const jpeg_decompress_struct& info) const
    {
        QImage image(header_.size.width(), rows, format());
        if (image.isNull())
            throw std::bad_alloc();
        image.setColorSpace(space);
        setDensity(image, info);
        return image;
    }

    // Starts the library, its header read, at eighths / 8 of the stored size,
    // ending where the file has more scans than the intake reads or the read
    // is stopped. The full size uses the settings that match Qt's reader; a
    // reduced one, only ever a preview, the fast ones.
    bool startAtScale(Decompression& d, unsigned eighths) const
    {
        d.info.out_color_space = header_.grey ? JCS_GRAYSCALE : kJpegRgb32ColorSpace;
        d.info.scale_num = eighths;
        d.info.scale_denom = 8;
        const bool full = eighths == 8;
        d.info.dct_method = full ? JDCT_ISLOW : JDCT_IFAST;
        d.info.do_fancy_upsampling = full;
        d.info.do_block_smoothing = full;
        d.watch.mostScans = kImageIntakeMostScans;
        d.watch.stopped = [this] { return stopped(); };
        JpegProgressWatchInstall(d.info, d.watch);
        if (startOutput(d))
            return true;
        throwWhereRefused(d);
        return false;
    }

    // An image of that size with the picture's colour space and density.
    QImage outputImage(Decompression& d, QSize size) const
    {
        QImage image = ImageDecoderNewPicture(size, format());
        image.setColorSpace(embeddedColorSpace(d));
        setDensity(image, d.info);
        return image;
    }

    static std::vector<JSAMPROW> rowsOf(QImage& image)
    {
        std::vector<JSAMPROW> rows(static_cast<std::size_t>(image.height()));
        for (int y = 0; y < image.height(); ++y)
            rows[static_cast<std::size_t>(y)] = image.scanLine(y);
        return rows;
    }

    // At eighths / 8 of the stored size; null where the library gave up part-way
    // or the read was stopped.
    QImage decode(unsigned eighths)
    {
        Decompression d;
        if (!readHeader(d, data_) || !startAtScale(d, eighths))
            return {};
        QImage image = outputImage(d, QSize(int(d.info.output_width), int(d.info.output_height)));
        if (image.isNull())
            return {};
        std::vector<JSAMPROW> rows = rowsOf(image);
        if (!readRows(d, rows.data(), d.info.output_height, [this] { return stopped(); }) || !finishOutput(d))
            return {};
        return image;
    }

    // Whether the file is large enough to gain from decoding it on all cores.
    bool worthSplitting() const { return pixelLoopThreads() >= 2 && data_.size() >= limits_.fileBytes; }

    // The scan of the file whose header d holds cut into bands; none where the
    // file does not allow it.
    std::optional<JpegScanSplit> splitScan(const Decompression& d) const
    {
        return JpegScanSplit::find(data_, d.info,
                                   std::max(limits_.chunkBytes, data_.size() / (kChunksPerThread * pixelLoopThreads())),
                                   [this] { return stopped(); });
    }

    // Calls decodeRows(band, firstRow, rows) for each band of the split on
    // all cores; false once one returned false or the read was stopped.
    template <typename DecodeRows>
    bool inBands(const JpegScanSplit& split, DecodeRows&& decodeRows) const
    {
        const int unitRows = split.unitRows();
        const int bands =
            std::clamp(kBandsPerThread * pixelLoopThreads(), 1, std::max(1, unitRows / limits_.bandUnitRows));
        std::atomic<bool> ok = true;
        forEachPixelTask(std::size_t(bands), [&](std::size_t k) {
            const int first = int(std::int64_t(unitRows) * std::int64_t(k) / bands);
            const int last = int(std::int64_t(unitRows) * std::int64_t(k + 1) / bands);
            const int firstRow = first * split.unitHeight();
            const int rows = std::min(last * split.unitHeight(), header_.size.height()) - firstRow;
            if (!ok || stopped())
                ok = false;
            else if (std::optional<JpegScanSplit::BandFile> band = split.band(first, last);
                     !band || !decodeRows(*band, firstRow, rows))
                ok = false;
        });
        return ok && !stopped();
    }

    // Starts the band's file past the rows decoded for its context, then
    // read(d) reads the band's own, count of them.
    template <typename Read>
    bool decodeBand(JpegScanSplit::BandFile& band, int count, Read&& read) const
    {
        Decompression d;
        BandFileSource source{{}, &band};
        if (!readBandHeader(d, source) || !startAtScale(d, 8) || int(d.info.output_height) < band.skippedRows() + count)
            return false;
        return skipRows(d, band.skippedRows()) && read(d);
    }

    bool skipRows(Decompression& d, int count) const
    {
        std::vector<JSAMPLE> skipped(std::size_t(d.info.output_width) * std::size_t(d.info.output_components));
        JSAMPROW skippedRow = skipped.data();
        for (int row = 0; row < count; ++row)
            if (!readRows(d, &skippedRow, 1, [this] { return stopped(); }))
                return false;
        return true;
    }

    // Whether libjpeg, reading the file on one core, takes what follows its
    // scan: the bands end where the scan does.
    bool takesTheEnd(const JpegScanSplit& split) const
    {
        std::optional<JpegScanSplit::BandFile> band = split.firstRowThenEnd();
        return band && decodeBand(*band, 0, [this](Decompression& b) {
                   return skipRows(b, int(b.info.output_height)) && finishOutput(b);
               });
    }

    // The whole picture decoded in bands on all cores; null where the file
    // does not allow it or a band failed.
    QImage decodeSplit()
    {
        Decompression d;
        if (!worthSplitting() || !readHeader(d, data_))
            return {};
        const std::optional<JpegScanSplit> split = splitScan(d);
        if (!split || !takesTheEnd(*split))
            return {};
        QImage image = outputImage(d, header_.size);
        if (image.isNull())
            return {};
        std::vector<JSAMPROW> rows = rowsOf(image);
        const bool read = inBands(*split, [&](JpegScanSplit::BandFile& band, int firstRow, int count) {
            return decodeBand(band, count, [&](Decompression& b) {
                return readRows(b, rows.data() + firstRow, JDIMENSION(count), [this] { return stopped(); });
            });
        });
        return read ? image : QImage();
    }

    // Chunks and bands a thread: a few each, so that a core whose share came
    // out slow, or that another program holds, is not the one all wait for.
    static constexpr qsizetype kChunksPerThread = 3;
    static constexpr int kBandsPerThread = 2;

    QByteArray data_;
    ImageHeader header_;
    JpegSplitLimits limits_;
    bool scansCounted_ = false;
};

} // namespace

std::unique_ptr<ImageDecoder> JpegDecoderCreate(const QByteArray& data) { return JpegDecoderCreate(data, {}); }

std::unique_ptr<ImageDecoder> JpegDecoderCreate(const QByteArray& data, const JpegSplitLimits& limits)
{
    if (!data.startsWith("\xFF\xD8"))
        return nullptr;
    Decompression d;
    if (!readHeader(d, data) || !supportedColourSpace(d.info.jpeg_color_space))
        return nullptr;
    ImageHeader header;
    header.size = QSize(static_cast<int>(d.info.image_width), static_cast<int>(d.info.image_height));
    header.type = kUTTypeJPEG;
    header.grey = d.info.jpeg_color_space == JCS_GRAYSCALE;
    header.dpi = JpegJfifDpi(data);
    return std::make_unique<JpegDecoder>(data, std::move(header), limits);
}

void JpegRefuseManyScans(const QByteArray& data)
{
    if (JpegScanCount(data, kImageIntakeMostScans) > kImageIntakeMostScans)
        throw ImageDecodeRefused{ImageIntakeTooManyScans()};
}

qsizetype JpegHeaderEnd(const QByteArray& data)
{
    JpegSegmentWalk walk(data);
    while (walk.next()) {
    }
    return walk.end();
}
