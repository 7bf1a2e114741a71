#include "platform/imageio/JpegScanSplit.h"
#include "platform/imageio/ImageDecoder.h"

#include "support/testutils.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <vector>

namespace {

// Smooth shading with grain that grows from left to right, so that the codes
// run from long zero runs to dense values.
QImage photoLike(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            quint32 hash = (quint32(x) * 73856093u) ^ (quint32(y) * 19349663u);
            hash = (hash ^ (hash >> 13)) * 0x5bd1e995u;
            hash ^= hash >> 15;
            const int grain = (int(hash >> 24) - 128) * x / width;
            row[x] = qRgb(std::clamp(x * 255 / width + grain, 0, 255), std::clamp(y * 255 / height + grain, 0, 255),
                          std::clamp(128 + (x - y) / 8 + grain / 2, 0, 255));
        }
    }
    return image;
}

struct Encoding {
    int h = 1, v = 1; // the luma's sampling against the chroma's
    bool grey = false;
    bool optimized = false;
    bool progressive = false;
    int restartRows = 0;
    int quality = 92;
    bool sharedTables = false; // the chroma read with the luma's codes
};

struct Compressor {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    ~Compressor() { jpeg_destroy_compress(&info); }
};

QByteArray encoded(const QImage& picture, const Encoding& e)
{
    Compressor c;
    c.info.err = jpeg_std_error(&c.errors);
    jpeg_create_compress(&c.info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c.info, &bytes, &size);
    c.info.image_width = JDIMENSION(picture.width());
    c.info.image_height = JDIMENSION(picture.height());
    c.info.input_components = 4;
    c.info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&c.info);
    if (e.grey)
        jpeg_set_colorspace(&c.info, JCS_GRAYSCALE);
    jpeg_set_quality(&c.info, e.quality, TRUE);
    c.info.comp_info[0].h_samp_factor = e.h;
    c.info.comp_info[0].v_samp_factor = e.v;
    c.info.optimize_coding = e.optimized;
    c.info.restart_in_rows = e.restartRows;
    for (int k = 1; e.sharedTables && k < c.info.num_components; ++k)
        c.info.comp_info[k].dc_tbl_no = c.info.comp_info[k].ac_tbl_no = 0;
    if (e.progressive)
        jpeg_simple_progression(&c.info);
    jpeg_start_compress(&c.info, TRUE);
    while (c.info.next_scanline < c.info.image_height) {
        auto row = const_cast<JSAMPROW>(picture.constScanLine(int(c.info.next_scanline)));
        jpeg_write_scanlines(&c.info, &row, 1);
    }
    jpeg_finish_compress(&c.info);
    QByteArray file(reinterpret_cast<const char*>(bytes), qsizetype(size));
    std::free(bytes);
    return file;
}

struct Decompressor {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    Decompressor(const QByteArray& file, bool grey)
    {
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.constData()),
                     static_cast<unsigned long>(file.size()));
        jpeg_read_header(&info, TRUE);
        info.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }

    // The rows from the first on, each as bytes, as the program's decoder reads them.
    std::vector<QByteArray> rows(int skipped = 0)
    {
        jpeg_start_decompress(&info);
        std::vector<QByteArray> out;
        QByteArray row(qsizetype(info.output_width * JDIMENSION(info.output_components)), '\0');
        while (info.output_scanline < info.output_height) {
            auto line = reinterpret_cast<JSAMPROW>(row.data());
            jpeg_read_scanlines(&info, &line, 1);
            if (int(info.output_scanline) > skipped)
                out.push_back(row);
        }
        return out;
    }
};

std::optional<JpegScanSplit> splitOf(const QByteArray& file, qsizetype chunkBytes,
                                     const std::function<bool()>& stopped = {})
{
    Decompressor d(file, false);
    return JpegScanSplit::find(file, d.info, chunkBytes, stopped);
}

QByteArray fixture(const char* name)
{
    return testsupport::fileContents(testsupport::fixturePath(QString::fromLatin1(name)));
}

// A stop flag that counts how often the split asked it, which is how much
// reading it did; it is set from the given ask on.
struct CountedStop {
    std::atomic<int> asked = 0;
    int stopAt = std::numeric_limits<int>::max();

    std::function<bool()> flag()
    {
        return [this] { return ++asked >= stopAt; };
    }
};

// Decodes the split's bands of the given numbers of unit rows and checks each
// row against the whole file's.
void expectBandsDecodeAsWhole(const QByteArray& file, const Encoding& e, qsizetype chunkBytes,
                              const std::vector<int>& bandUnitRows)
{
    const std::vector<QByteArray> whole = Decompressor(file, e.grey).rows();
    const std::optional<JpegScanSplit> split = splitOf(file, chunkBytes);
    ASSERT_TRUE(split);
    int first = 0;
    for (std::size_t k = 0; first < split->unitRows(); ++k) {
        const int last = std::min(split->unitRows(), first + bandUnitRows[k % bandUnitRows.size()]);
        std::optional<JpegScanSplit::BandFile> band = split->band(first, last);
        ASSERT_TRUE(band) << "band " << first;
        QByteArray bandFile;
        for (std::span<const std::uint8_t> piece = band->next(); !piece.empty(); piece = band->next())
            bandFile.append(reinterpret_cast<const char*>(piece.data()), qsizetype(piece.size()));
        const std::vector<QByteArray> rows = Decompressor(bandFile, e.grey).rows(band->skippedRows());
        const int firstRow = first * split->unitHeight();
        const int count = std::min(last * split->unitHeight(), int(whole.size())) - firstRow;
        ASSERT_GE(int(rows.size()), count);
        for (int r = 0; r < count; ++r)
            ASSERT_EQ(rows[std::size_t(r)], whole[std::size_t(firstRow + r)]) << "row " << firstRow + r;
        first = last;
    }
}

} // namespace

TEST(JpegScanSplitTest, BandsDecodeToTheWholeFilesRowsForEverySampling)
{
    const struct {
        const char* name;
        Encoding encoding;
    } cases[] = {
        {"4:4:4", {1, 1}},
        {"4:2:2", {2, 1}},
        {"4:2:0", {2, 2}},
        {"4:4:0", {1, 2}},
        {"4:1:1", {4, 1}},
        {"grey", {1, 1, true}},
        {"4:2:0 optimized tables", {2, 2, false, true}},
        {"4:2:0 low quality", {2, 2, false, false, false, 0, 20}},
    };
    const QImage picture = photoLike(333, 251);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = encoded(picture, c.encoding);
        // Chunks of a few kilobytes (a few dozen units), each read from the middle
        // of a unit; bands of 1 to 5 rows of units.
        for (const qsizetype chunkBytes : {4000, 8000}) {
            SCOPED_TRACE(chunkBytes);
            expectBandsDecodeAsWhole(file, c.encoding, chunkBytes, {1, 3, 2, 5});
        }
    }
}

TEST(JpegScanSplitTest, OneChunkAndOneBandGiveTheWholeFile)
{
    const Encoding e{2, 2};
    const QByteArray file = encoded(photoLike(64, 40), e);
    expectBandsDecodeAsWhole(file, e, file.size() * 2, {1000});
}

TEST(JpegScanSplitTest, FilesItCannotCarryAreLeftToTheLibrary)
{
    const QImage picture = photoLike(200, 160);
    EXPECT_FALSE(splitOf(encoded(picture, {2, 2, false, false, true}), 500)) << "progressive";
    EXPECT_FALSE(splitOf(encoded(picture, {2, 2, false, false, false, 2}), 500)) << "restart markers";
    // Cut short: the codes end before the last unit.
    const QByteArray whole = encoded(picture, {2, 2});
    EXPECT_FALSE(splitOf(whole.left(whole.size() * 3 / 4), 500)) << "truncated";
    // A run of damage in the middle: the codes do not come out even.
    QByteArray damaged = whole;
    for (qsizetype at = damaged.size() / 2; at < damaged.size() / 2 + 40; ++at)
        damaged[at] = char(0x5A);
    const std::optional<JpegScanSplit> split = splitOf(damaged, 500);
    if (split) {
        // Where the damage still reads as codes, the bands must still be the library's rows.
        expectBandsDecodeAsWhole(damaged, {2, 2}, 500, {2});
    }
}

// Units libjpeg does not decode, and units any reading from a later block
// reads as validly as the true one, are refused before a bit is read.
TEST(JpegScanSplitTest, RefusesUnitsItCannotCarryBeforeReadingThem)
{
    const QImage picture = photoLike(200, 160);
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"40 blocks a unit", fixture("jpeg-40-blocks-a-unit.jpg")},
        {"4:4:4 with one pair of tables", encoded(picture, {.h = 1, .v = 1, .sharedTables = true})},
        {"4:2:0 with one pair of tables", encoded(picture, {.h = 2, .v = 2, .sharedTables = true})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountedStop stop;
        EXPECT_FALSE(splitOf(c.file, 500, stop.flag()));
        EXPECT_EQ(stop.asked, 0);
    }
}

// Readings that keep failing late, from every bit after the first unit: each
// chunk gives up after a few tries, and the others with it.
TEST(JpegScanSplitTest, GivesUpCodesThatKeepLosingStep)
{
    const QByteArray file = fixture("jpeg-every-try-fails-late.jpg");
    const qsizetype chunkBytes = 1000;
    CountedStop stop;
    EXPECT_FALSE(splitOf(file, chunkBytes, stop.flag()));
    EXPECT_LE(stop.asked, 4 * file.size() / chunkBytes) << "asked once every 16 units or tries";
}

TEST(JpegScanSplitTest, EndsOnceStopped)
{
    const QByteArray file = encoded(photoLike(333, 251), {2, 2});
    const qsizetype chunkBytes = 500;
    CountedStop stop;
    stop.stopAt = 3;
    EXPECT_FALSE(splitOf(file, chunkBytes, stop.flag()));
    // Each task ends at its next ask.
    EXPECT_LE(stop.asked, stop.stopAt + file.size() / chunkBytes);
}

// Rows after the first start from the extreme DC values, which a band's
// first row must carry with the sizes the table has; and a last byte padded
// with zeros, as libjpeg takes it.
TEST(JpegScanSplitTest, BandsStartFromAnyDcValueAndEndAtAnyPadding)
{
    for (const char* name : {"jpeg-rows-start-from-dc--32768.jpg", "jpeg-rows-start-from-dc--32767.jpg",
                             "jpeg-last-byte-padded-with-zeros.jpg"}) {
        SCOPED_TRACE(name);
        expectBandsDecodeAsWhole(fixture(name), {.grey = true}, 1000, {1});
    }
}

TEST(JpegScanSplitTest, LargeFilesDecodeInBandsAsQtsReaderDecodesThem)
{
    // Large enough for the decoder to cut it (a megabyte and more).
    const QImage picture = photoLike(1800, 1200);
    for (const Encoding& e :
         {Encoding{1, 1, false, false, false, 0, 100}, Encoding{2, 2, false, true, false, 0, 100}}) {
        const QByteArray file = encoded(picture, e);
        ASSERT_GT(file.size(), 1 << 20);
        auto decoder = ImageDecoderCreate(file, QString());
        ASSERT_TRUE(decoder);
        const QImage byQt = QImage::fromData(file, "jpeg");
        EXPECT_TRUE(decoder->read() == byQt);
        QImage stitched(picture.size(), QImage::Format_RGB32);
        std::mutex putting;
        ASSERT_TRUE(decoder->readBandsAtOnce([&](QImage rows, int firstRow) {
            const std::lock_guard lock(putting);
            for (int y = 0; y < rows.height(); ++y)
                std::memcpy(stitched.scanLine(firstRow + y), rows.constScanLine(y), std::size_t(rows.bytesPerLine()));
            return true;
        }));
        EXPECT_TRUE(stitched == byQt);
    }
}

// A second scan header after the one scan: libjpeg reads every row, then
// refuses the file, and so do the bands, however large the file.
TEST(JpegScanSplitTest, WhatFollowsTheScanIsJudgedAsOnOneCore)
{
    const QByteArray secondScan("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    for (const QSize size : {QSize(200, 160), QSize(1800, 1200)}) {
        SCOPED_TRACE(size.width());
        const QByteArray sound = encoded(photoLike(size.width(), size.height()), {1, 1, false, false, false, 0, 100});
        ASSERT_EQ(sound.size() > 1 << 20, size.width() > 1000) << "on both sides of the split's threshold";
        QByteArray file = sound;
        file.insert(file.size() - 2, secondScan);
        for (const bool opens : {true, false}) {
            auto decoder = ImageDecoderCreate(opens ? sound : file, QString());
            ASSERT_TRUE(decoder);
            EXPECT_EQ(decoder->read().isNull(), !opens);
            EXPECT_EQ(decoder->readBandsAtOnce([](QImage, int) { return true; }), opens && sound.size() > 1 << 20);
        }
    }
}
