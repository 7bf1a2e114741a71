// One slider step of the F/X view on a 1.5-megapixel crop shown at its own
// size (1500 × 1000): the effect posts its change, the view applies the
// document's list, here that one effect, to its sized picture before the post
// returns, and the view is painted offscreen. Every registered type is listed,
// by family, so that new types and the looks appear on their own: at its
// defaults (FxViewStep), and with every slider it uses at 0 and at 100
// (FxViewStep0, FxViewStep100), where the costly ends of the sliders lie. Each
// run takes at least 20 steps and prints their median and 95th percentile, and
// the CPU time of all threads per step (cpu_ms).
//
//   build/bench/bench_fx_view [--benchmark_filter=Color/TFxGradualBW]
// Targets: own-kernel and tone-curve types under 30 ms; any type under 100 ms
// and any look under 250 ms (displacement at its largest scale and zoom blur
// at its largest amount: 500 ms).

#include "document/model/COrelrects.h"
#include "document/model/globalImages.h"
#include "effects/kernels/shadermanager.h"
#include "effects/stack/FxRegistry.h"
#include "toolkit/EasyFile.h"
#include "tools/fx/TFxView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <optional>

#include "photoLike.h"
#include "stepTimes.h"

namespace {

constexpr int kWidth = 1500;
constexpr int kHeight = 1000;

// The sliders a type uses set to one value; none for its defaults.
using SliderSetting = std::optional<float>;

void setUsedSliders(TFxGeneric& fx, const FxTypeRow& row, float value)
{
    const qsizetype used = std::max<qsizetype>(row.panel.sliderLabels.size(), row.defaults.sliders.size());
    for (qsizetype i = 0; i < std::min<qsizetype>(used, 6); ++i)
        fx.setProperty(QStringLiteral("s%1").arg(i + 1).toLatin1(), value);
}

struct Scene {
    Scene(const FxTypeRow& row, SliderSetting sliders)
        : frame(QSize(kWidth + 2, kHeight + 2), QImage::Format_ARGB32_Premultiplied)
    {
        static const CGImageRef picture = CGImageCreateWithQImage(photoLike(kWidth, kHeight));
        model->setImage(picture, nullptr, QUrl());
        model->theCropRect = CORELRECTS_SETRELRECT(0, 0, 1, 1);
        fx = row.make();
        fx->setDefaultValues();
        if (sliders)
            setUsedSliders(*fx, row, *sliders);
        model->theFxList.append(fx);
        view.theData = model;
        view.resize(frame.size());
        view.recalcFromScratch(); // the crop and the sized picture, outside the timing
        step();                   // and what a first step sets up once
    }
    void step()
    {
        fx->postChange();
        view.QWidget::render(&frame);
    }

    TDataModelRef model = std::make_shared<TDataModel>();
    TFxGenericRef fx;
    TFxView view;
    QImage frame;
};

// The CPU time of every thread of the process so far.
double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

void timeRow(benchmark::State& state, const FxTypeRow& row, SliderSetting sliders)
{
    Scene scene(row, sliders);
    if (CGImageGetWidth(scene.view.theCGSized) != std::size_t(kWidth)) {
        state.SkipWithError("the view does not show the crop at its own size");
        return;
    }
    const double cpuBefore = processCpuMs();
    timeSteps(state, [&scene] { scene.step(); });
    // On a loaded machine the wall time waits for cores; this is the work itself.
    state.counters["cpu_ms"] = (processCpuMs() - cpuBefore) / double(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GLOBALIMAGES_INITGLOBALIMAGES();
    // The default material, for the shaded material and the sculpt look.
    U_SHADERMANAGER_GSHADERS = {EASYFILE_GETCGIMAGEFROMBUNDLE("Metallic", "png", "shaders")};
    U_SHADERMANAGER_GSHADERNAMES = {QStringLiteral("Metallic")};
    const std::pair<const char*, SliderSetting> settings[] = {{"", std::nullopt}, {"0", 0.0f}, {"100", 100.0f}};
    for (const auto& [suffix, sliders] : settings)
        for (const FxTypeRow& row : fxRegistry().rows())
            benchmark::RegisterBenchmark(
                QStringLiteral("FxViewStep%1/%2/%3")
                    .arg(QLatin1String(suffix), QString(row.family).remove(u' '), row.className)
                    .toUtf8()
                    .constData(),
                [&row, sliders](benchmark::State& state) { timeRow(state, row, sliders); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->MinTime(0.2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
