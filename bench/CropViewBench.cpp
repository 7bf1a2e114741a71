// The crop view on a 24-megapixel picture, painted offscreen: one step of a
// handle drag with its repaint (targets: at 1600 × 1067 at most 8 ms median
// and 12 ms p95, at 3200 × 2133 at most 16 ms p95 and below the anchor's) and
// one step of the rotation slider with its repaint (target at most 30 ms p95),
// in the view's default state (thirds guide; the drag without, the slider step
// with the rotation grid). Neither may touch the full picture; the display-size
// copy is made once, outside the timing. Besides, one step of a live resize of
// the shown view with its repaint, its size moving a few points a step as a
// dragged window edge moves it (target at most 16 ms p95).
//
// The anchor, measured in the same run so that the machine's load weighs on
// both alike: a plain QWidget of the same size painting the same display
// picture with QPainter alone (the background, the picture and the shading
// around a crop that moves as the drag's does), rendered the same way.
//
// Each row prints the median and 95th percentile of its steps (p50_ms,
// p95_ms) beside the mean.
//
//   build/bench/bench_crop_view
//   QT_SCALE_FACTOR=2 build/bench/bench_crop_view    (a screen of scale factor 2)

#include "document/crop/TCropView.h"

#include "gradientPicture.h"
#include "stepTimes.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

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

// What plain Qt paints for the view, from the view's own display picture.
class PlainQtCropView : public QWidget {
public:
    explicit PlainQtCropView(const TCropView& view) : picture_(view.theCGRendered->qimage())
    {
        resize(view.size());
        const qreal ratio = qApp->devicePixelRatio();
        picture_.setDevicePixelRatio(ratio);
        work_ = QRectF(1, 1, width() - 2, height() - 2);
        const QSizeF shown = picture_.deviceIndependentSize();
        const QPointF corner = work_.center() - QPointF(shown.width(), shown.height()) / 2;
        pictureAt_ = QPointF(std::round(corner.x() * ratio), std::round(corner.y() * ratio)) / ratio;
    }
    // The crop in the view's points, y up as the view keeps it.
    void setCrop(const CGRect& crop)
    {
        crop_ = QRectF(crop.origin.x, height() - crop.origin.y - crop.size.height, crop.size.width, crop.size.height);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(work_, Qt::white);
        painter.drawImage(pictureAt_, picture_);
        const QColor shading(0, 0, 0, 128);
        painter.fillRect(QRectF(work_.left(), work_.top(), work_.width(), crop_.top() - work_.top()), shading);
        painter.fillRect(QRectF(work_.left(), crop_.bottom(), work_.width(), work_.bottom() - crop_.bottom()), shading);
        painter.fillRect(QRectF(work_.left(), crop_.top(), crop_.left() - work_.left(), crop_.height()), shading);
        painter.fillRect(QRectF(crop_.right(), crop_.top(), work_.right() - crop_.right(), crop_.height()), shading);
    }

private:
    QImage picture_;
    QPointF pictureAt_;
    QRectF work_;
    QRectF crop_;
};

void BM_PlainQtAnchor(benchmark::State& state)
{
    Scene s(QSize(int(state.range(0)), int(state.range(1))));
    PlainQtCropView anchor(s.view);
    const CGRect crop = s.view.theCropRect;
    int step = 0;
    timeSteps(state, [&] {
        step = (step + 1) % 100;
        // The lower right corner moved in as the drag's is.
        anchor.setCrop(
            CGRectMake(crop.origin.x, crop.origin.y + step, crop.size.width - step, crop.size.height - step));
        anchor.render(&s.frame);
    });
}
BENCHMARK(BM_PlainQtAnchor)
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

// A dragged window edge: the size moves 4 × 3 points a step, in and out again.
void BM_LiveResizeStep(benchmark::State& state)
{
    constexpr int kSteps = 40;
    const QSize largest(int(state.range(0)), int(state.range(1)));
    Scene s(largest); // the frame holds the largest step
    s.view.show();    // only a shown view's resize is a live one
    int step = 0;
    timeSteps(state, [&] {
        step = (step + 1) % (2 * kSteps);
        const int in = step < kSteps ? step : 2 * kSteps - step;
        s.view.resize(largest - QSize(4 * in, 3 * in));
        s.repaint();
    });
}
BENCHMARK(BM_LiveResizeStep)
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
