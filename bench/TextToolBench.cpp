// The text tool on a 24-megapixel picture, offscreen: setting up the view
// until its picture is shown (target under 300 ms), one typed character with
// the repaint it causes (the picture is not rendered again: only the boxes
// lay their text out anew), and the text stage over a 24-megapixel output
// (target under 200 ms, with one layer a third of the output's size).
//
//   build/bench/bench_text_tool

#include "document/model/globals.h"
#include "toolkit/CGCocoaGlue.h"
#include "tools/overlays/TTxtView.h"

#include "gradientPicture.h"
#include "stepTimes.h"

#include <QApplication>
#include <QImage>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

const CGImageRef& sharedPicture()
{
    static const CGImageRef shared = gradientPicture(kWidth, kHeight);
    return shared;
}

struct Scene {
    Scene() : frame(QSize(1600, 1067) * qApp->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied)
    {
        model->setImage(sharedPicture(), nullptr, QUrl());
        view.resize(1600, 1067);
        view.theData = model;
        view.setUpShop(nullptr);
        frame.setDevicePixelRatio(qApp->devicePixelRatio());
    }
    void repaint() { view.QWidget::render(&frame); }

    TDataModelRef model = std::make_shared<TDataModel>();
    TTxtView view;
    QImage frame;
};

void BM_TextViewSetUp(benchmark::State& state)
{
    Scene s;
    for (auto _ : state) {
        s.view.recalcFromScratch();
        s.repaint();
    }
}
BENCHMARK(BM_TextViewSetUp)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_TypingInABox(benchmark::State& state)
{
    Scene s;
    s.view.recalcFromScratch();
    s.repaint();
    const CGImageRef shown = s.view.theCGRendered;
    QTextCursor cursor(&s.view.lowerText->textStorage());
    cursor.movePosition(QTextCursor::End);
    int typed = 0;
    runSteps(state, [&] {
        cursor.insertText(++typed % 40 == 0 ? QStringLiteral("\n") : QStringLiteral("m"));
        s.repaint();
    });
    if (s.view.theCGRendered != shown) {
        std::fputs("typing rendered the picture again\n", stderr);
        std::abort();
    }
}
BENCHMARK(BM_TypingInABox)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_TextStage24MP(benchmark::State& state)
{
    TDataModel model;
    model.setImage(sharedPicture(), nullptr, QUrl());
    CGContextRef bitmap = CGCOCOAGLUE_CGALLOCATERECTRGBCONTEXT(CGRectMake(0, 0, kWidth, kHeight), true);
    for (auto _ : state)
        model.applyAllTextToContext(bitmap);
}
BENCHMARK(BM_TextStage24MP)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GLOBALS_INITGLOBALS(); // the default box texts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
