// What the effects cost: every registered effect type at its defaults and
// every built-in filter at its defaults, on a generated picture of 1.5
// megapixels (a preview) and of 24 megapixels (a full-size render). Each
// reports its time, as "cpu_ms_all" the CPU time of all threads per run, and
// as "peak_MB" the largest resident memory of the process while it ran (the
// picture and the bitmap included).
//
//   build/bench/bench_effects [--benchmark_filter=24MP/CIGaussianBlur]

#include "effects/kernels/coreImageKernel.h"
#include "effects/stack/FxRegistry.h"
#include "platform/quartz/CGContext.h"

#include "benchedFilters.h"
#include "effectImages.h"
#include "peakMemory.h"
#include "photoLike.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <functional>

namespace {

// The CPU time of all the process's threads so far.
double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void runOn(benchmark::State& state, const QImage& picture, const std::function<void(CGContext*)>& apply)
{
    CGContextRef context = CGBitmapContextCreate(nullptr, std::size_t(picture.width()), std::size_t(picture.height()),
                                                 8, 0, CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedFirst);
    QImage& bitmap = *CGBitmapContextGetQImage(context);
    resetPeakMemory();
    double cpuSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bitmap = picture.copy();
        state.ResumeTiming();
        const double start = processCpuSeconds();
        apply(context);
        cpuSeconds += processCpuSeconds() - start;
    }
    state.counters["peak_MB"] = peakMegabytes();
    // The CPU column is the calling thread's alone; this is every thread's.
    state.counters["cpu_ms_all"] = benchmark::Counter(1e3 * cpuSeconds, benchmark::Counter::kAvgIterations);
    state.counters["Mpx_per_s"] = benchmark::Counter(double(picture.width()) * picture.height() / 1e6,
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

void registerAll(const QImage& picture, const char* size)
{
    const auto add = [&picture, size](const QString& name, std::function<void(CGContext*)> apply) {
        benchmark::RegisterBenchmark(QStringLiteral("%1/%2").arg(QLatin1String(size), name).toUtf8().constData(),
                                     [&picture, apply](benchmark::State& state) { runOn(state, picture, apply); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(0.2);
    };
    for (const char* name : kFilters)
        add(QLatin1String(name), [name](CGContext* c) { applyCoreImageFilter(c, QLatin1String(name), {}); });
    for (const FxTypeRow& row : fxRegistry().rows())
        add(row.className, [&row](CGContext* c) {
            const TFxGenericRef fx = row.make();
            fx->setDefaultValues();
            fx->applyFxToContext(c);
        });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    loadEffectImages();
    const QImage preview = photoLike(1500, 1000), full = photoLike(6000, 4000);
    registerAll(preview, "1.5MP");
    registerAll(full, "24MP");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
