/*
 * Makes zeroed pixel buffers, small and large, and checks them as ordinary QImages: stride, copy
 * on write, and null for sizes that cannot be held. Large ones can also hand rows back to the
 * system, which is granted only while a single image holds the memory. The last test goes below
 * QImage to the raw mapping and asks the system how many of its pages are resident, with and
 * without a stop set for the thread.
 */
#include "platform/quartz/ImageBuffer.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

namespace {

// Reads the whole stride, so padding counts too: a 7 pixel wide Grayscale8 row has 8 bytes. A null
// image has no rows and would pass, so callers check isNull() first.
bool allZero(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        if (std::any_of(row, row + image.bytesPerLine(), [](uchar b) { return b != 0; }))
            return false;
    }
    return true;
}

// How many of the pages of that memory the system holds for it.
std::size_t residentPages(void* start, std::size_t bytes)
{
    // mincore wants a start on a page boundary and writes one byte per page, a partial last page
    // included: 64 MiB in pages of 4096 bytes needs 16384 entries. If the call fails the count is
    // 0, the same as for memory not backed at all.
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((bytes + page - 1) / page);
    if (mincore(start, bytes, resident.data()) != 0)
        return 0;
    return std::size_t(std::count_if(resident.begin(), resident.end(), [](unsigned char p) { return p & 1; }));
}

// Small buffers come from QImage itself, large ones (a 3000 x 2000 photo) from
// their own mapping; both must look like any other QImage to their users.
TEST(ImageBuffer, SmallAndLargeBuffersAreZeroedQImagesWithTheUsualStride)
{
    struct Case {
        QSize size;
        QImage::Format format;
    };
    for (const Case& c :
         {Case{{7, 5}, QImage::Format_ARGB32_Premultiplied}, Case{{7, 5}, QImage::Format_Grayscale8},
          Case{{3000, 2000}, QImage::Format_ARGB32_Premultiplied}, Case{{3001, 1999}, QImage::Format_Grayscale8}}) {
        SCOPED_TRACE(c.size.width());
        const QImage image = newImageBuffer(c.size, c.format);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.format(), c.format);
        EXPECT_EQ(image.bytesPerLine(), QImage(1, 1, c.format).scaled(c.size).bytesPerLine());
        EXPECT_TRUE(allZero(image));
    }
}

TEST(ImageBuffer, CopiesDetachBeforeWritingAndOutliveTheOriginal)
{
    QImage original = newImageBuffer({3000, 2000}, QImage::Format_ARGB32_Premultiplied);
    original.setPixel(10, 10, 0xff112233u);
    QImage copy = original;
    copy.setPixel(10, 10, 0xff445566u);
    EXPECT_EQ(original.pixel(10, 10), 0xff112233u);
    // With the original reset, this is the last holder of the mapping; the reads below show that
    // the memory goes with its last image, not its first.
    const QImage shared = original;
    original = QImage();
    EXPECT_EQ(shared.pixel(10, 10), 0xff112233u);
    EXPECT_EQ(shared.pixel(2999, 1999), 0u);
}

TEST(ImageBuffer, EmptyOrUnaddressableSizesGiveNull)
{
    EXPECT_TRUE(newImageBuffer({0, 10}, QImage::Format_ARGB32_Premultiplied).isNull());
    EXPECT_TRUE(newImageBuffer({10, -1}, QImage::Format_Grayscale8).isNull());
    EXPECT_TRUE(newImageBuffer({10, 10}, QImage::Format_Invalid).isNull());
    // 2^30 pixels of 4 bytes make a row of 2^32 bytes, more than the int of bytesPerLine() can
    // hold.
    EXPECT_TRUE(newImageBuffer({1 << 30, 4}, QImage::Format_ARGB32_Premultiplied).isNull());
}

} // namespace

// Rows go back to the system only from memory the caller alone holds, and
// only from images this unit made.
TEST(ImageBuffer, RowsAreGivenBackOnlyFromAnImageHeldAlone)
{
    for (const bool onTouch : {false, true}) {
        SCOPED_TRACE(onTouch);
        const auto made = [onTouch](QSize size) {
            QImage image = onTouch ? newImageBufferOnTouch(size, QImage::Format_ARGB32_Premultiplied)
                                   : newImageBuffer(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(0xff204060u);
            return image;
        };
        QImage alone = made({3000, 2000});
        // A row takes 12000 bytes, which need not end on a page boundary, so a page at either end
        // of the range may also hold rows to be kept. The rows read below lie well away from both
        // ends.
        ASSERT_TRUE(releaseImageRows(alone, 100, 1900));
        EXPECT_EQ(alone.pixel(5, 1000), 0u) << "a row wholly given back reads zero";
        EXPECT_EQ(alone.pixel(5, 50), 0xff204060u) << "rows outside stay";
        EXPECT_EQ(alone.pixel(5, 1950), 0xff204060u);

        QImage shared = made({3000, 2000});
        const QImage other = shared;
        EXPECT_FALSE(releaseImageRows(shared, 0, 2000));
        EXPECT_EQ(other.pixel(5, 1000), 0xff204060u);
    }
    QImage own(3000, 2000, QImage::Format_ARGB32_Premultiplied);
    own.fill(0xff204060u);
    EXPECT_FALSE(releaseImageRows(own, 0, 2000)) << "not made here";
    EXPECT_EQ(own.pixel(5, 1000), 0xff204060u);
    QImage small = newImageBuffer({8, 8}, QImage::Format_ARGB32_Premultiplied);
    EXPECT_FALSE(releaseImageRows(small, 0, 8)) << "small ones are Qt's own";
    EXPECT_FALSE(releaseImageRows(own, 10, 5));
}

// A large buffer made while the thread's stop is set is not backed in advance:
// its pages come as they are first written, and it reads zero as any other.
TEST(ImageBuffer, AStopLeavesALargeBufferToBeBackedOnTouch)
{
    constexpr std::size_t bytes = std::size_t(64) << 20;
    const auto residentOfNew = [](const std::atomic<bool>* stop) {
        std::optional<PrefillStop> prefillStop;
        // Lives until the lambda returns, so the stop is in force while the buffer is made and
        // gone before the next call.
        if (stop)
            prefillStop.emplace(*stop);
        void* start = newLargeBuffer(bytes);
        EXPECT_TRUE(start);
        // Counted before the last byte is read, since that read touches a page itself.
        const std::size_t resident = start ? residentPages(start, bytes) : 0;
        if (start) {
            EXPECT_EQ(static_cast<const unsigned char*>(start)[bytes - 1], 0);
        }
        releaseLargeBuffer(start, bytes);
        return resident;
    };
    const std::atomic<bool> running = false, stopped = true;
    // With the stop unset, no resident page means there is no backing in advance here, and the
    // zero expected below would prove nothing.
    if (residentOfNew(&running) == 0)
        GTEST_SKIP() << "this system does not back memory in advance";
    EXPECT_EQ(residentOfNew(&stopped), 0u);
    EXPECT_GT(residentOfNew(nullptr), 0u);
}
