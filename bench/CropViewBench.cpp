// The crop view on a 24-megapixel picture, painted offscreen: one step of a
// handle drag with its repaint (targets: at 1600 × 1067 at most 8 ms median
// and 12 ms p95, at 3200 × 2133 at most 16 ms p95) and one step of the
// rotation slider with its repaint (target under 30 ms), in the view's default
// state (thirds guide; the drag without, the slider step with the rotation
// grid). Neither may touch the full picture; the display-size copy is made
// once, outside the timing. Each run prints its median and 95th percentile
// (p50_ms, p95_ms) beside the mean.
//
//   build/bench/bench_crop_view
//   QT_SCALE_FACTOR=2 build/bench/bench_crop_view    (a screen of scale factor 2)

#include "document/TCropView.h"

#include "gradientPicture.h"
#include "stepTimes.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

struct Scene {
    explicit Scene(QSize size) : frame(size * qApp->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied)
    {
        static const CGImageRef shared = gradientPicture(kWidth, kHeight);
        model->setImage(shared, nullptr, QUrl());
        view.resize(size);
        view.theData = model;
        view.setUndoManager(&stack);
        view.setUpShop(nullptr);
        frame.setDevicePixelRatio(qApp->devicePixelRatio());
        frame.fill(Qt::black);
        repaint(); // the display-size copy, outside the timing
    }
    // The widget painted offscreen (QWidget::render, not the view's own render).
    void repaint() { view.QWidget::render(&frame); }

    TDataModelRef model = std::make_shared<TDataModel>();
    QUndoStack stack;
    TCropView view;
    QImage frame;
};

void BM_HandleDragRepaint(benchmark::State& state)
{
    Scene s(QSize(int(state.range(0)), int(state.range(1))));
    s.view.setRotEnable(false);
    const CGRect crop = s.view.theCropRect;
    const CGPoint corner = CGPointMake(crop.origin.x + crop.size.width, crop.origin.y);
    s.view.mouseDown(corner); // bottom-right handle
    int step = 0;
    timeSteps(state, [&] {
        step = (step + 1) % 100;
        s.view.mouseDragged(CGPointMake(corner.x - step, corner.y + step));
        s.repaint();
    });
    s.view.mouseUp();
}
BENCHMARK(BM_HandleDragRepaint)
    ->Args({1600, 1067})
    ->Args({3200, 2133})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2);

void BM_RotationSliderStep(benchmark::State& state)
{
    Scene s(QSize(int(state.range(0)), int(state.range(1))));
    s.view.setRotEnable(true); // the slider acts only then, and the rotation grid is drawn
    int step = 0;
    timeSteps(state, [&] {
        step = (step + 1) % 45;
        s.model->setProperty("imgRotVal", float(step - 22));
        s.view.rotSliderMoved();
        s.repaint();
    });
}
BENCHMARK(BM_RotationSliderStep)
    ->Args({1600, 1067})
    ->Args({3200, 2133})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
