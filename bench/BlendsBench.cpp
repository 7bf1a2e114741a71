// What a slider step of a blend costs in the blend view: the transformation
// (for the perspective and the page curl) of the composite and the mask, both
// at the view's size, and the masking; on a 1.5-megapixel composite (a large
// view) and, for the two transforming blends, at 24 megapixels with the
// process's peak memory as "peak_MB" (the composite included). "View/" runs
// the step through the blend view itself, with its repaint (target under 50 ms).
// CPU time is the whole process's, the pool's threads included: on a loaded
// machine it shows the work where wall time shows the waiting.
//
//   build/bench/bench_blends [--benchmark_filter=PageCurl]

#include "peakMemory.h"
#include "photoLike.h"
#include "stepTimes.h"

#include "document/model/UDataModel.h"
#include "document/model/globals.h"
#include "document/window/TMyDocument.h"
#include "overlays/OverlayRegistry.h"
#include "overlays/UBlendObjects.h"
#include "toolkit/CGCocoaGlue.h"
#include "tools/overlays/OverlayToolSetup.h"
#include "tools/overlays/TBlendControl.h"
#include "tools/overlays/TBlendView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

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
    runSteps(state, [&] {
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
    });
    state.counters["peak_MB"] = peakMegabytes();
}

// The same step through the blend view: a slider of the blend at the given
// index moves, the view makes the transformation and the mask again at its
// size and repaints; the composite's stages must not run again.
void viewSliderStep(benchmark::State& state, UInt32 blendIndex)
{
    auto model = std::make_shared<TDataModel>();
    model->setImage(CGImageCreateWithQImage(photoLike(1500, 1000)), nullptr, QUrl());
    model->theCropRect = CORELRECTS_SETRELRECT(0, 0, 1, 1);
    setUpOverlayTools(*model);
    model->currentBlend = blendIndex;
    TMyDocument document;
    document.theData = model;
    TBlendView view;
    TBlendControl control;
    view.resize(1600, 1067);
    setUpBlendTool(view, control, document);
    QImage shown(view.size() * qApp->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(qApp->devicePixelRatio());
    const CGImageRef preRendered = view.theCGPreRendered;
    auto& blend = *model->theBlends.at(blendIndex);
    int step = 0;
    runSteps(state, [&] {
        blend.setProperty("s1", float(50 + ++step % 50));
        blend.blendSettingChanged();
        view.QWidget::render(&shown);
    });
    if (!preRendered || view.theCGPreRendered != preRendered) {
        std::fputs("a blend change rendered the composite again\n", stderr);
        std::abort();
    }
}

void registerSteps()
{
    for (const char* name : {"TBlendDirectional", "TBlendOvalGradient", "TBlendInvisibleFrame",
                             "TBlendPerspectiveProject", "TBlendPageCurl"})
        benchmark::RegisterBenchmark((std::string("1.5MP/") + name).c_str(), sliderStep, name, 1500, 1000)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->MinTime(2);
    for (const char* name : {"TBlendPerspectiveProject", "TBlendPageCurl"})
        benchmark::RegisterBenchmark((std::string("24MP/") + name).c_str(), sliderStep, name, 6000, 4000)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->Iterations(kLeastSteps);
    for (const auto& [name, index] : {std::pair{"TBlendDirectional", 2u}, {"TBlendPerspectiveProject", 5u}})
        benchmark::RegisterBenchmark((std::string("View/1.5MP/") + name).c_str(), viewSliderStep, index)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->MinTime(2);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GLOBALS_INITGLOBALS();
    registerSteps();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
