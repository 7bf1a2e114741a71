// The logo and notice tool on a 24-megapixel picture, offscreen: one drag
// step of the logo and of the notice with the repaint it causes (target under
// 8 ms). The picture is rendered once at the view's size; a step only moves
// the logo or the notice and draws from that picture.
//
//   build/bench/bench_copyright_tool

#include "document/model/globals.h"
#include "tools/overlays/TCopyrightView.h"

#include "gradientPicture.h"
#include "stepTimes.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// A big logo with transparency, as a user might choose.
CGImageRef logo()
{
    QImage image(4096, 2048, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgba(0, 0, 128, 128));
    return CGImageCreateWithQImage(image);
}

struct Scene {
    Scene() : frame(QSize(1600, 1067) * qApp->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied)
    {
        model->setImage(gradientPicture(kWidth, kHeight), nullptr, QUrl());
        model->theLogo = logo();
        model->logoAlpha = 1;
        model->noticeAlpha = 1;
        model->noticeContrast = true;
        view.resize(1600, 1067);
        view.theData = model;
        view.setUpShop(nullptr);
        view.recalcFromScratch();
        frame.setDevicePixelRatio(qApp->devicePixelRatio());
        repaint();
    }
    void repaint() { view.QWidget::render(&frame); }

    // Drags to and fro across the picture, a step per iteration.
    void dragSteps(benchmark::State& state, CGRect grabbed)
    {
        const CGImageRef shown = view.theCGRendered;
        const CGPoint start = CGPointMake(CGRectGetMidX(grabbed), CGRectGetMidY(grabbed));
        view.mouseDown(start);
        int step = 0;
        runSteps(state, [&] {
            const double d = double(++step % 200) * 3;
            view.mouseDragged(CGPointMake(start.x - d, start.y + d));
            repaint();
        });
        view.mouseUp();
        if (view.theCGRendered != shown) {
            std::fputs("a drag rendered the picture again\n", stderr);
            std::abort();
        }
    }

    TDataModelRef model = std::make_shared<TDataModel>();
    TCopyrightView view;
    QImage frame;
};

void BM_LogoDragStep(benchmark::State& state)
{
    Scene s;
    s.dragSteps(state, s.view.calcLogoDestRect());
}
BENCHMARK(BM_LogoDragStep)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_NoticeDragStep(benchmark::State& state)
{
    Scene s;
    s.model->noticeX = 1;
    s.model->noticeY = 0;
    s.dragSteps(state, s.view.calcMessageDestRect());
}
BENCHMARK(BM_NoticeDragStep)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GLOBALS_INITGLOBALS();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
