// What a slider step of a blend costs in the blend view: the transformation
// (for the perspective and the page curl) of the composite and the mask, both
// at the view's size, and the masking; on a 1.5-megapixel composite (a large
// view) and, for the two transforming blends, at 24 megapixels with the
// process's peak memory as "peak_MB" (the composite included).
//
//   build/bench/bench_blends [--benchmark_filter=PageCurl]

#include "photoLike.h"

#include "overlays/OverlayRegistry.h"
#include "overlays/UBlendObjects.h"
#include "toolkit/CGCocoaGlue.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// One slider step as the view takes it: the composite drawn again, reshaped
// when the blend asks for it, and masked by a new mask.
void sliderStep(benchmark::State& state, const char* className, int w, int h)
{
    const OverlayTypeRow* row = overlayRegistry().byClassName(QString::fromLatin1(className));
    auto blend = std::dynamic_pointer_cast<TBlendGeneric>(row->make());
    UBLENDOBJECTS_LOADBLEND(blend.get());
    const CGImageRef preRendered = CGImageCreateWithQImage(photoLike(w, h));
    const CGRect r = CGRectMake(0, 0, w, h);
    resetPeakMemory();
    for (auto _ : state) {
        CGImageRef rendered = preRendered;
        if (blend->requiresImageTransformation()) {
            CGContextRef working = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(r, true);
            CGContextDrawImage(working, r, preRendered);
            blend->applyImageTransformationForBlend(working);
            rendered = CGBitmapContextCreateImageAndRelease(working);
        }
        CGContextRef grey = CGCOCOAGLUE_CGALLOCATERECTGRAYCONTEXT(r, true);
        blend->applyBlendToContext(grey);
        benchmark::DoNotOptimize(CGImageCreateWithMask(rendered, CGBitmapContextCreateImageAndRelease(grey)));
    }
    state.counters["peak_MB"] = peakMegabytes();
}

void registerSteps()
{
    for (const char* name : {"TBlendDirectional", "TBlendOvalGradient", "TBlendInvisibleFrame",
                             "TBlendPerspectiveProject", "TBlendPageCurl"})
        benchmark::RegisterBenchmark((std::string("1.5MP/") + name).c_str(), sliderStep, name, 1500, 1000)
            ->Unit(benchmark::kMillisecond);
    for (const char* name : {"TBlendPerspectiveProject", "TBlendPageCurl"})
        benchmark::RegisterBenchmark((std::string("24MP/") + name).c_str(), sliderStep, name, 6000, 4000)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    registerSteps();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
