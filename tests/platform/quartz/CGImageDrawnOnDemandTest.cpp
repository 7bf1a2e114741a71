/*
 * Checks that an image drawn by a callback gives the same pixels whether it is read in parts,
 * through a cut or whole. The test drawer puts the first row it was given into the pixels, so a
 * part drawn from another starting row would differ from the whole. Parts and cuts have to leave
 * the image on demand, while reading it whole draws it and keeps the result.
 */
#include "platform/quartz/CGImage.h"

#include <atomic>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Whose pixels depend on where each drawing starts, as a turned picture's edge
// pixels do: a pixel tells its column, its row within the drawn rows and that
// drawing's first row. Records every call.
struct BandDependentDrawing {
    // Guards the list of calls, so that drawer calls on several threads can record at once; the
    // count is atomic for the same reason.
    std::mutex mutex;
    std::vector<std::pair<int, QSize>> calls; // first row, size drawn
    std::atomic<int> count = 0;

    CGImageDrawer drawer()
    {
        // The drawer keeps a pointer to this object, which must outlive each image that may still
        // draw with it.
        return [this](QImage& rows, int first) {
            for (int y = 0; y < rows.height(); ++y) {
                for (int x = 0; x < rows.width(); ++x)
                    rows.setPixel(x, y, qRgb(x & 255, y, first & 255));
            }
            ++count;
            const std::lock_guard lock(mutex);
            calls.emplace_back(first, rows.size());
        };
    }
};

constexpr int kBand = CGImage::kDrawnBandRows;

} // namespace

TEST(CGImageDrawnOnDemand, ReadsTheSameHoweverItIsAskedFor)
{
    BandDependentDrawing drawing;
    const QSize size(300, 5 * kBand + 7); // a short last band
    const CGImageRef lazy = CGImageCreateDrawnOnDemand(size, QImage::Format_ARGB32_Premultiplied,
                                                       kCGImageAlphaPremultipliedFirst, drawing.drawer());
    ASSERT_TRUE(lazy);
    EXPECT_EQ(CGImageGetWidth(lazy), 300u);
    EXPECT_EQ(CGImageGetHeight(lazy), std::size_t(size.height()));
    EXPECT_EQ(CGImageGetBitsPerPixel(lazy), 32u);
    EXPECT_EQ(drawing.count, 0) << "its size is known without drawing";

    // Chosen around band edges: exactly one band, a stretch from three rows before an edge, a
    // small piece inside the first band, a stretch from the last row of the third band to the
    // right edge, and the short last band.
    const QList<QRect> parts = {QRect(0, 0, 300, kBand), QRect(0, kBand - 3, 300, 2 * kBand), QRect(17, 5, 40, 3),
                                QRect(250, 3 * kBand - 1, 50, kBand + 8), QRect(0, 5 * kBand, 300, 7)};
    QList<QImage> asParts;
    for (const QRect& part : parts)
        asParts.append(lazy->pixelsIn(part));
    const CGImageRef cut = CGImageCreateWithImageInRect(lazy, CGRectMake(10, kBand + 5, 200, 2 * kBand));
    ASSERT_TRUE(cut && cut->drawsOnDemand());
    const QImage cutWhole = cut->qimage();
    EXPECT_TRUE(lazy->drawsOnDemand()) << "parts and cuts never draw it whole";
    // Each call starts at a band edge and covers the full width, whatever part was asked for. That
    // is what makes the parts agree with the whole.
    for (const auto& [first, drawn] : drawing.calls) {
        EXPECT_EQ(first % kBand, 0);
        EXPECT_EQ(drawn.width(), 300);
    }

    const QImage whole = lazy->qimage();
    ASSERT_EQ(whole.size(), size);
    EXPECT_FALSE(lazy->drawsOnDemand());
    for (qsizetype k = 0; k < parts.size(); ++k)
        EXPECT_EQ(asParts[k], whole.copy(parts[k])) << k;
    EXPECT_EQ(cutWhole, whole.copy(10, kBand + 5, 200, 2 * kBand));
    // Drawn whole once; the parts now come from the kept pixels.
    const int drawn = drawing.count;
    EXPECT_EQ(lazy->pixelsIn(parts[2]), whole.copy(parts[2]));
    // The same address means that both reads share one buffer.
    EXPECT_EQ(lazy->qimage().constBits(), whole.constBits());
    EXPECT_EQ(drawing.count, drawn);
}

TEST(CGImageDrawnOnDemand, NothingForAnEmptySizeOrNoDrawer)
{
    BandDependentDrawing drawing;
    EXPECT_FALSE(
        CGImageCreateDrawnOnDemand(QSize(0, 10), QImage::Format_Grayscale8, kCGImageAlphaNone, drawing.drawer()));
    EXPECT_FALSE(CGImageCreateDrawnOnDemand(QSize(10, 10), QImage::Format_Grayscale8, kCGImageAlphaNone, nullptr));
}
