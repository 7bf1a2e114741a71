// The crop view on a 24-megapixel picture, rendered offscreen: one step of a
// handle drag with its repaint (target under 8 ms) and one step of the
// rotation slider with its repaint (target under 30 ms), in the view's default
// state (thirds guide; the drag without, the slider step with the rotation
// grid). Neither may touch the full picture; the display-size copy is made
// once, outside the timing.
//
//   build/bench/bench_crop_view

#include "document/TCropView.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

CGImageRef picture()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x)
            line[x] = qRgb(x & 255, y & 255, (x + y) & 255);
    }
    return CGImageCreateWithQImage(image);
}

struct Scene {
    Scene()
    {
        model->setImage(picture(), nullptr, QUrl());
        view.resize(1202, 802);
        view.theData = model;
        view.setUndoManager(&stack);
        view.setUpShop(nullptr);
        frame.fill(Qt::black);
    }
    // The widget painted offscreen (QWidget::render, not the view's own render).
    void repaint() { view.QWidget::render(&frame); }

    TDataModelRef model = std::make_shared<TDataModel>();
    QUndoStack stack;
    TCropView view;
    QImage frame{1202, 802, QImage::Format_ARGB32_Premultiplied};
};

Scene& scene()
{
    static Scene s;
    return s;
}

void BM_HandleDragRepaint(benchmark::State& state)
{
    Scene& s = scene();
    s.view.setRotEnable(false);
    const CGRect crop = s.view.theCropRect;
    const CGPoint corner = CGPointMake(crop.origin.x + crop.size.width, crop.origin.y);
    s.view.mouseDown(corner); // bottom-right handle
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 100;
        s.view.mouseDragged(CGPointMake(corner.x - step, corner.y + step));
        s.repaint();
    }
    s.view.mouseUp();
}
BENCHMARK(BM_HandleDragRepaint)->Unit(benchmark::kMillisecond);

void BM_RotationSliderStep(benchmark::State& state)
{
    Scene& s = scene();
    s.view.setRotEnable(true); // the slider acts only then, and the rotation grid is drawn
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 45;
        s.model->setProperty("imgRotVal", float(step - 22));
        s.view.rotSliderMoved();
        s.repaint();
    }
}
BENCHMARK(BM_RotationSliderStep)->Unit(benchmark::kMillisecond);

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
