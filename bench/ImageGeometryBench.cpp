// What full-size work on a 24-megapixel picture costs: drawing it turned by a
// fine angle into a display-size context, a quarter turn, and sub-image cuts.

#include "toolkit/CGCocoaGlue.h"

#include <benchmark/benchmark.h>

#include <numbers>

namespace {

const CGImageRef& photo()
{
    // Built on the first call and shared by all three benchmarks afterwards.
    static const CGImageRef image = [] {
        QImage pixels(6000, 4000, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < pixels.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
            // qRgb sets alpha to 255, so the values are already valid premultiplied ones. At x =
            // 300, y = 5 the pixel is (44, 5, 41).
            for (int x = 0; x < pixels.width(); ++x)
                row[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
        }
        return CGImageCreateWithQImage(pixels);
    }();
    return image;
}

void drawTurnedIntoDisplayContext(benchmark::State& state)
{
    // A fifth of the photo's size in each direction; one context serves every iteration, so its
    // allocation is not timed.
    CGContextRef context = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, 1200, 800), true);
    for (auto _ : state) {
        // The angle is passed in radians: 7.5 degrees is about 0.131.
        CGCOCOAGLUE_CGDRAWROTATEDIMAGEINCGRECTWITHALPHA(context, photo(), CGRectMake(0, 0, 1200, 800),
                                                        7.5 * std::numbers::pi / 180, 1, true);
        benchmark::DoNotOptimize(CGBitmapContextGetData(context));
    }
}
BENCHMARK(drawTurnedIntoDisplayContext)->Unit(benchmark::kMillisecond);

void quarterTurn(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(CGCOCOAGLUE_COCREATERIGHTROTATEDIMAGE(photo()));
}
BENCHMARK(quarterTurn)->Unit(benchmark::kMillisecond);

void subImage(benchmark::State& state)
{
    // Registered with 0 and 1, so the cut is reported once without and once with the
    // working-format flag, on the same rectangle: 0.1 to 0.9 each way, 4800 × 3200 of the photo's
    // pixels.
    const bool toWorkingFormat = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CGCOCOAGLUE_COSUBIMAGEWITHCGRELRECT(photo(), CGRectMake(0.1, 0.1, 0.8, 0.8), toWorkingFormat));
}
BENCHMARK(subImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
