#include "platform/quartz/FilteredReduction.h"

#include "platform/quartz/PixelRows.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>

using testsupport::levelDeviation;
using testsupport::zonePlate;

namespace {

// The plate's top-left fifth, where its rings are finer than the reduced size can hold.
QRect plateCorner(QSize reduced) { return QRect(0, 0, reduced.width() / 5, reduced.height() / 5); }

CGImageRef drawnOnDemand(const QImage& pixels)
{
    return CGImageCreateDrawnOnDemand(
        pixels.size(), pixels.format(), CGImage::defaultAlphaInfo(pixels), [pixels](QImage& rows, int first) {
            for (int y = 0; y < rows.height(); ++y)
                std::memcpy(rows.scanLine(y), pixels.constScanLine(first + y), std::size_t(rows.bytesPerLine()));
        });
}

} // namespace

TEST(FilteredReduction, RingsTooFineForTheSmallerSizeComeOutFlat)
{
    // Point sampling leaves false rings of tens of levels in the corner.
    const QSize sizes[] = {{240, 160}, {150, 100}, {60, 40}, {192, 100}, {300, 80}};
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_Grayscale8}) {
        const CGImage plate(zonePlate(600, 400, format));
        for (const QSize size : sizes) {
            const QImage reduced = filteredReduction(plate, size);
            ASSERT_EQ(reduced.size(), size);
            ASSERT_EQ(reduced.format(), format);
            EXPECT_LE(levelDeviation(reduced, plateCorner(size)), 2.0) << size.width() << " x " << size.height();
            EXPECT_NEAR(reduced.pixelColor(size.width() / 2, size.height() / 2).green(), 255, 8) << "the bright centre";
        }
    }
}

// A ramp along x comes out as the ramp at the centres of the smaller pixels:
// nothing moved by half a pixel, also where a whole-factor reduction first
// takes blocks that do not divide the side.
TEST(FilteredReduction, SamplesAtTheCentresOfTheSmallerPixels)
{
    struct Case {
        int from, to;
    };
    const Case cases[] = {{100, 40}, {1003, 97}, {1000, 101}, {37, 36}};
    for (const Case& c : cases) {
        QImage ramp(c.from, c.from, QImage::Format_Grayscale8);
        for (int y = 0; y < c.from; ++y)
            for (int x = 0; x < c.from; ++x)
                ramp.scanLine(y)[x] = uchar(std::lround(255.0 * x / (c.from - 1)));
        const QImage reduced = filteredReduction(CGImage(ramp), QSize(c.to, c.to));
        const double step = double(c.from) / c.to;
        // Away from the edges, where the filter reaches only one way.
        for (int x = 3; x < c.to - 3; ++x) {
            const double expected = 255.0 * ((x + 0.5) * step - 0.5) / (c.from - 1);
            EXPECT_NEAR(reduced.constScanLine(c.to / 2)[x], expected, 1.0) << c.from << " to " << c.to << " at " << x;
        }
    }
}

TEST(FilteredReduction, FlatStaysFlatToTheEdges)
{
    const QRgb colour = qPremultiply(qRgba(200, 100, 50, 180));
    const QImage flat = testsupport::solidImage(101, 67, colour);
    for (const QSize size : {QSize(13, 9), QSize(50, 66), QSize(1, 1), QSize(101, 1), QSize(3, 67)}) {
        const QImage reduced = filteredReduction(CGImage(flat), size);
        ASSERT_EQ(reduced.size(), size);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                ASSERT_EQ(reduced.pixel(x, y), colour) << x << ", " << y << " of " << size.width();
    }
}

// Lanczos lobes ring past a sharp edge; colour must still never exceed alpha.
TEST(FilteredReduction, ColourStaysWithinAlphaWhereTheFilterRings)
{
    QImage edges(90, 30, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 90; ++x)
            edges.setPixel(x, y, (x / 7) % 2 ? qRgba(0, 0, 0, 255) : qRgba(128, 128, 128, 128));
    for (const QSize size : {QSize(40, 30), QSize(17, 10)}) {
        const QImage reduced = filteredReduction(CGImage(edges), size);
        EXPECT_TRUE(testsupport::colourWithinAlpha(reduced)) << size.width();
    }
}

TEST(FilteredReduction, ReadsAnImageDrawnOnDemandABandAtATimeAsOneSerialRunWould)
{
    const QImage plate = zonePlate(900, 600);
    const CGImageRef lazy = drawnOnDemand(plate);
    const QSize size(250, 170);
    const QImage banded = filteredReduction(*lazy, size);
    EXPECT_TRUE(lazy->drawsOnDemand());
    QImage serial;
    {
        const SerialPixelLoops oneThread;
        serial = filteredReduction(CGImage(plate), size);
    }
    EXPECT_EQ(banded, serial);
}

TEST(FilteredReduction, RefusesSizesAndFormatsItCannotMake)
{
    const CGImage plate(zonePlate(60, 40));
    EXPECT_TRUE(filteredReduction(plate, QSize(61, 40)).isNull()) << "larger";
    EXPECT_TRUE(filteredReduction(plate, QSize(0, 40)).isNull());
    EXPECT_TRUE(filteredReduction(CGImage(QImage(60, 40, QImage::Format_RGB16)), QSize(30, 20)).isNull());
    QImage grey(30, 20, QImage::Format_Grayscale8);
    grey.fill(7);
    EXPECT_FALSE(reduceFiltered(plate, grey)) << "another format";
    EXPECT_EQ(grey.constScanLine(0)[0], 7) << "left as it was";
}

// A band whose rows cannot be had fails the whole reduction: the picture
// drawn from it would show a clear band.
TEST(FilteredReduction, FailsWhereABandsMemoryCannotBeHad)
{
    const QImage plate = zonePlate(900, 600);
    const CGImageRef lazy = drawnOnDemand(plate);
    for (const QSize size : {QSize(800, 500), QSize(100, 60)}) { // the Lanczos alone, and after a box
        SCOPED_TRACE(size.width());
        QImage out(size, plate.format());
        std::atomic<int> buffers = 0;
        const testsupport::PixelMemoryRefused lastBandsRefused([&](std::size_t) { return ++buffers > 3; });
        EXPECT_FALSE(reduceFiltered(*lazy, out));
        EXPECT_GT(buffers, 3) << "bands were refused";
        EXPECT_TRUE(filteredReduction(*lazy, size).isNull());
    }
}
