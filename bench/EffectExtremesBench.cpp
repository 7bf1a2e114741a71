// The effects engine on bad input: filter parameters at their costly ends on a
// 50-megapixel picture, and a heavy stack of effects, every slider at 100, on a
// 100-megapixel one. Each reports its time and, as "peak_MB", the largest
// resident memory of the process while it ran (the picture and the bitmap
// included). The LowMemory row runs the stack with the address space held to
// little more than the process already has, so that renders cannot get their
// memory: it must end without a crash, and "unchanged" says whether the
// picture came back as it was.
//
//   build/bench/bench_effect_extremes [--benchmark_filter=50MP]

#include "effects/kernels/crystallizeCtx.h"
#include "effects/kernels/displaceCtx.h"
#include "effects/kernels/pointillizeCtx.h"
#include "effects/kernels/zoomBlurCtx.h"
#include "effects/stack/FxImages.h"
#include "effects/stack/FxRegistry.h"
#include "platform/quartz/CGContext.h"

#include "effectImages.h"
#include "peakMemory.h"
#include "photoLike.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <functional>
#include <optional>

namespace {

using Apply = std::function<void(CGContext*)>;

// Holds the address space to what the process has plus room while it lives.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t room)
    {
        getrlimit(RLIMIT_AS, &before_);
        rlimit held = before_;
        held.rlim_cur = virtualBytes() + room;
        setrlimit(RLIMIT_AS, &held);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &before_); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    static rlim_t virtualBytes() { return rlim_t(processKilobytes("VmSize")) * 1024; }
    rlimit before_{};
};

// Runs apply on a fresh copy of the picture each time, within room more
// address space when that is set; true when the last run left it unchanged.
bool runOn(benchmark::State& state, const QImage& picture, const Apply& apply, std::optional<rlim_t> room = {})
{
    CGContextRef context = CGBitmapContextCreate(nullptr, std::size_t(picture.width()), std::size_t(picture.height()),
                                                 8, 0, CGColorSpaceCreateDeviceRGB(), kCGImageAlphaPremultipliedFirst);
    if (!context) {
        state.SkipWithError("no memory for the bitmap");
        return false;
    }
    QImage& bitmap = *CGBitmapContextGetQImage(context);
    resetPeakMemory();
    for (auto _ : state) {
        state.PauseTiming();
        bitmap = picture.copy();
        state.ResumeTiming();
        std::optional<AddressSpaceLimit> limit;
        if (room)
            limit.emplace(*room);
        apply(context.get());
    }
    state.counters["peak_MB"] = peakMegabytes();
    return bitmap == picture;
}

// Every slider an effect type uses at 100.
void applyAtFull(CGContext* context, const QString& className)
{
    for (const FxTypeRow& row : fxRegistry().rows()) {
        if (row.className != className)
            continue;
        const TFxGenericRef fx = row.make();
        fx->setDefaultValues();
        for (int i = 0; i < std::max<int>(int(row.panel.sliderLabels.size()), int(row.defaults.sliders.size())); ++i)
            fx->setProperty(QStringLiteral("s%1").arg(i + 1).toLatin1(), 100.0f);
        fx->applyFxToContext(context);
    }
}

void heavyStack(CGContext* context)
{
    for (const char* type : {"TFxGaussBlur", "TFxZoomBlur", "TFxComic", "TFxGlow", "TFxThermal"})
        applyAtFull(context, QLatin1String(type));
}

void add(const char* name, const QImage& picture, Apply apply, std::optional<rlim_t> room = {})
{
    benchmark::RegisterBenchmark(name,
                                 [&picture, apply, room](benchmark::State& state) {
                                     state.counters["unchanged"] = runOn(state, picture, apply, room) ? 1 : 0;
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    loadEffectImages();
    benchmark::Initialize(&argc, argv);
    const QImage p50 = photoLike(8660, 5774), p100 = photoLike(12248, 8165);
    add("50MP/ZoomBlurAmount100", p50, [](CGContext* c) { ZOOMBLURCTX_ZOOMBLURFX(c, 50, 50, 100); });
    add("50MP/DisplaceScaleMax", p50, [](CGContext* c) { DISPLACECTX_DISPLACEFX(c, fxImages().displaceMap, 100); });
    add("50MP/PointillizeRadius1", p50, [](CGContext* c) { POINTILLIZECTX_POINTILLIZEFX(c, 50, 50, 0); });
    add("50MP/CrystallizeSmallestCell", p50, [](CGContext* c) { CRYSTALLIZECTX_CRYSTALLIZEFX(c, 50, 50, 0); });
    add("100MP/HeavyStack", p100, heavyStack);
    add("100MP/HeavyStackLowMemory", p100, heavyStack, rlim_t(256) << 20);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
