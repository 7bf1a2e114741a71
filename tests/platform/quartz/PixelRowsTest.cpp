/*
 * Runs the loops that share pixel work among a pool of threads and checks what their callers rely
 * on. Rows are cut into bands without gap or overlap, and real picture operations give the same
 * pixels on the pool as on one thread. Several callers at once share the same threads, a loop
 * started inside a task stays on that task's thread, and an exception reaches the caller without
 * harming later loops. A global counter of threads seen serves the test with several callers.
 */
#include "platform/quartz/PixelRows.h"

#include "platform/coreimage/CIContext.h"
#include "platform/coreimage/CIFilter.h"
#include "platform/imageio/Orientation.h"
#include "platform/quartz/CGBlendModes.h"
#include "platform/quartz/CGContext.h"
#include "support/testutils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

using namespace testsupport;

namespace {

// The bands of one loop, in the order their first rows come.
std::vector<std::pair<int, int>> bandsOf(int rows, std::int64_t pixelsPerRow)
{
    // Bands run on several threads at once, so the vector needs the lock, and they finish in no
    // fixed order, so it is sorted before anyone compares neighbours.
    std::mutex mutex;
    std::vector<std::pair<int, int>> bands;
    forEachRowBand(rows, pixelsPerRow, [&](int first, int last) {
        const std::lock_guard lock(mutex);
        bands.emplace_back(first, last);
    });
    std::sort(bands.begin(), bands.end());
    return bands;
}

// Each thread that runs a task counts itself once, however often it runs one.
std::atomic<int> gThreadsSeen{0};
struct ThreadMark {
    ThreadMark() { ++gThreadsSeen; }
};
void markThread()
{
    // Built the first time a thread passes here and not again on that thread, so the constructor's
    // increment counts threads rather than tasks.
    thread_local const ThreadMark mark;
    (void)mark;
}

// A picture large enough to be cut into several bands, every pixel its own.
QImage largePicture() { return gradientImage(1500, 1000); }

QImage blurred(const QImage& picture)
{
    CGContextRef context = contextWithImage(picture);
    const auto filter = CIFilter::filterWithName(QStringLiteral("CIGaussianBlur"));
    filter->setDefaults();
    // Set after setDefaults(), which would otherwise put the default radius back over the 3.0
    // below.
    filter->setValue(CIImage::imageWithCGImage(CGBitmapContextCreateImage(context)), "inputImage");
    filter->setValue(3.0, "inputRadius");
    CIContext::contextWithCGContext(context)->drawImage(filter->outputImage(), CGPointMake(0, 0),
                                                        CGRectMake(0, 0, picture.width(), picture.height()));
    return CGBitmapContextGetQImage(context)->copy();
}

QImage hueBlended(const QImage& picture)
{
    // Mirrored so that backdrop and source differ from pixel to pixel; the blend writes its result
    // into the backdrop.
    QImage backdrop = picture.mirrored(true, false);
    CGBlendNonSeparable(backdrop, picture, kCGBlendModeHue, 0.75);
    return backdrop;
}

QImage masked(const QImage& picture)
{
    const QImage mask = picture.mirrored(false, true).convertToFormat(QImage::Format_Grayscale8);
    return CGImageCreateWithAlphaMask(CGImageCreateWithQImage(picture), CGImageCreateWithQImage(mask))->qimage();
}

QImage turned(const QImage& picture) { return orientedUpright(picture, ImageOrientation::RightMirrored); }

} // namespace

TEST(PixelRows, BandsCoverEveryRowOnce)
{
    struct Case {
        int rows;
        std::int64_t pixelsPerRow;
    };
    for (const Case c : {Case{0, 1 << 20},
                         {-3, 1 << 20},
                         {1, 1 << 30},
                         {1000, 1},
                         {1000, 1 << 16},
                         {7, 1 << 20},
                         {4001, 6000},
                         {3, 0}}) {
        const auto bands = bandsOf(c.rows, c.pixelsPerRow);
        // The row where the next band must start. Each band begins where the last one ended and
        // holds at least one row, so ending at the row count proves full cover; for 0 or -3 rows
        // that means no band at all.
        int next = 0;
        for (const auto& [first, last] : bands) {
            EXPECT_EQ(first, next) << c.rows << " rows of " << c.pixelsPerRow;
            EXPECT_LT(first, last) << c.rows << " rows of " << c.pixelsPerRow;
            next = last;
        }
        EXPECT_EQ(next, std::max(c.rows, 0)) << c.rows << " rows of " << c.pixelsPerRow;
        // Never more bands than rows or threads: 7 heavy rows on 16 threads may give 7 bands, on 4
        // threads only 4.
        EXPECT_LE(int(bands.size()), std::max(1, std::min(c.rows, pixelLoopThreads())));
    }
    // Small images stay in one band; large ones use every thread there is.
    EXPECT_EQ(bandsOf(1000, 100).size(), 1u);
    EXPECT_EQ(int(bandsOf(4000, 6000).size()), pixelLoopThreads());
}

TEST(PixelRows, PooledRunsGiveTheSerialRunsPixels)
{
    const std::vector<std::pair<const char*, std::function<QImage(const QImage&)>>> kernels = {
        {"Gaussian blur", blurred}, {"hue blend", hueBlended}, {"mask", masked}, {"orientation", turned}};
    const QImage picture = largePicture();
    for (const auto& [name, kernel] : kernels) {
        const QImage pooled = kernel(picture);
        QImage serial;
        {
            // Holds for this block only, so the next kernel's first run is on the pool again.
            const SerialPixelLoops serialLoops;
            serial = kernel(picture);
        }
        EXPECT_EQ(maxChannelDifference(pooled, serial), 0) << name;
        EXPECT_FALSE(pooled.isNull()) << name;
    }
}

TEST(PixelRows, OnePoolServesEveryLoopOfEveryCaller)
{
    // Four callers at once, each with loops of more tasks than there are
    // threads: every task runs once, and no loop starts threads of its own.
    constexpr int kCallers = 4, kLoops = 25;
    const std::size_t tasks = std::size_t(pixelLoopThreads()) * 4;
    // One counter for each task of each loop of each caller. No two tasks share an element, so the
    // increments need no lock, and a task skipped or run twice leaves a value other than 1.
    std::vector<std::vector<int>> runs(kCallers, std::vector<int>(tasks * kLoops, 0));
    {
        // The jthreads join at the end of this block, so the counters are read only after every
        // caller is done.
        std::vector<std::jthread> callers;
        for (int c = 0; c < kCallers; ++c)
            callers.emplace_back([&, c] {
                for (int loop = 0; loop < kLoops; ++loop)
                    forEachPixelTask(tasks, [&](std::size_t i) {
                        markThread();
                        ++runs[std::size_t(c)][std::size_t(loop) * tasks + i];
                    });
            });
    }
    for (const auto& counts : runs)
        EXPECT_TRUE(std::all_of(counts.begin(), counts.end(), [](int n) { return n == 1; }));
    // The pool's own threads number one fewer than pixelLoopThreads(), and each caller may work on
    // its own loops too: with 8 threads that is at most 7 + 4 = 11. Threads started afresh for
    // each of the 100 loops would go far beyond it.
    EXPECT_LE(gThreadsSeen.load(), pixelLoopThreads() - 1 + kCallers);
}

TEST(PixelRows, LoopsInsideATaskRunSeriallyOnItsThread)
{
    std::atomic<int> innerBands{0}, foreignBands{0};
    forEachRowBand(4000, 6000, [&](int, int) {
        const auto thread = std::this_thread::get_id();
        forEachRowBand(4000, 6000, [&](int first, int last) {
            ++innerBands;
            if (std::this_thread::get_id() != thread || first != 0 || last != 4000)
                ++foreignBands;
        });
    });
    // The outer loop is large enough for one band per thread, and each of those must see its inner
    // loop as a single band of all 4000 rows.
    EXPECT_EQ(innerBands.load(), pixelLoopThreads());
    EXPECT_EQ(foreignBands.load(), 0);
}

TEST(PixelRows, ATaskThatThrowsFailsItsLoopOnly)
{
    // The task may throw on a pool thread, yet the exception has to come out of the call on the
    // caller's thread.
    EXPECT_THROW(forEachPixelTask(64,
                                  [](std::size_t i) {
                                      if (i == 5)
                                          throw std::runtime_error("task 5");
                                  }),
                 std::runtime_error);
    // The pool goes on serving.
    std::vector<int> runs(64, 0);
    forEachPixelTask(runs.size(), [&](std::size_t i) { ++runs[i]; });
    EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](int n) { return n == 1; }));
}
