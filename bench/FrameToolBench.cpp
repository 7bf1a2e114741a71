// The frame tool, offscreen: one slider step of a frame on a 1.5-megapixel
// picture with the repaint it causes (target under 16 ms; only the border
// layer is drawn again), and the frame stage on a 24-megapixel output
// (target under 200 ms, one full-size layer).
//
//   build/bench/bench_frame_tool

#include "document/model/UDataModel.h"
#include "document/model/globals.h"
#include "document/window/TMyDocument.h"
#include "platform/quartz/CGContext.h"
#include "tools/overlays/OverlayToolSetup.h"
#include "tools/overlays/TFrameControl.h"
#include "tools/overlays/TFrameView.h"

#include "gradientPicture.h"
#include "stepTimes.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Serves both as currentFrame and as the index into theFrames, so the slider step changes the very
// frame the view shows.
constexpr UInt32 kStylishTwoColourFrame = 3;

TDataModelRef modelWithPicture(int width, int height)
{
    auto model = std::make_shared<TDataModel>();
    model->setImage(gradientPicture(width, height), nullptr, QUrl());
    model->theCropRect = CORELRECTS_SETRELRECT(0, 0, 1, 1);
    setUpOverlayTools(*model);
    model->currentFrame = kStylishTwoColourFrame;
    return model;
}

void BM_FrameSliderStep(benchmark::State& state)
{
    // The 1600 × 1067 view below has the 3:2 shape of this 1500 × 1000 picture.
    TDataModelRef model = modelWithPicture(1500, 1000);
    TMyDocument document;
    document.theData = model;
    TFrameView view;
    TFrameControl control;
    view.resize(1600, 1067);
    setUpFrameTool(view, control, document);
    // Sized in device pixels: at a ratio of 2 it is 3200 × 2134, and the ratio set on it lets
    // painting keep to the view's own coordinates.
    QImage shown(view.size() * qApp->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(qApp->devicePixelRatio());
    // Kept to compare after the steps; a frame change must leave this picture in place.
    const CGImageRef rendered = view.theCGRendered;
    auto& frame = *model->theFrames.at(kStylishTwoColourFrame);
    int step = 0;
    runSteps(state, [&] {
        // The value runs 1 to 99, then 0, so no step repeats the one before it.
        frame.setProperty("s1", float(++step % 100));
        frame.frameSettingChanged();
        view.QWidget::render(&shown);
    });
    // Steps that also rendered the picture would time more than the border, so the run aborts
    // instead of reporting them.
    if (view.theCGRendered != rendered) {
        std::fputs("a frame change rendered the picture again\n", stderr);
        std::abort();
    }
}
BENCHMARK(BM_FrameSliderStep)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_FrameStage24MP(benchmark::State& state)
{
    // A tiny picture will do, since the frame is drawn at the size of the output context, which is
    // allocated once, outside the timing.
    TDataModelRef model = modelWithPicture(16, 16);
    CGContextRef output = CGBitmapContextCreate(nullptr, 6000, 4000, 8, 0, CGColorSpaceCreateDeviceRGB(),
                                                kCGImageAlphaPremultipliedFirst);
    for (auto _ : state)
        model->applyFrameToContext(output);
}
BENCHMARK(BM_FrameStage24MP)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // QApplication reads the platform when constructed, so this comes first; a platform already
    // chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GLOBALS_INITGLOBALS();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
