// What a pixel loop on all cores costs: the hand-off alone and an inverting loop,
// on a display-size bitmap (the crop view's paints) and a 24-megapixel one.
//
//   build/bench/bench_pixel_loops

#include "platform/quartz/PixelRows.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

QImage bitmap(const benchmark::State& state)
{
    QImage image(int(state.range(0)), int(state.range(1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(0xFF336699);
    return image;
}

void BM_HandOff(benchmark::State& state)
{
    const QImage image = bitmap(state);
    for (auto _ : state)
        forEachRowBand(image.height(), image.width(),
                       [](int first, int last) { benchmark::DoNotOptimize(first + last); });
}
BENCHMARK(BM_HandOff)->Args({1202, 802})->Args({6000, 4000})->Unit(benchmark::kMicrosecond);

void BM_InvertRows(benchmark::State& state)
{
    QImage image = bitmap(state);
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width();
    for (auto _ : state) {
        forEachRowBand(image.height(), width, [&](int first, int last) {
            for (int y = first; y < last; ++y) {
                auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
                for (int x = 0; x < width; ++x)
                    row[x] ^= 0x00FFFFFF;
            }
        });
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_InvertRows)->Args({1202, 802})->Args({6000, 4000})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
