// Decoding a 24-megapixel JPEG with its property dictionary and the alpha-mask
// step, against `vips copy` of the same file to vips' raw format, in one run.
// The ratio of the two times is what to compare across machines.

#include "platform/imageio/CGImageSource.h"
#include "toolkit/COAlphaOps.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// 6000 x 4000 with detail, so that the coder has real work.
const QString& photoPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage image(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = qRgb((x * 7 + y) & 255, (x ^ y) & 255, (x * y / 97) & 255);
        }
        const QString file = dir.filePath(QStringLiteral("photo24mp.jpg"));
        QImageWriter writer(file, "jpeg");
        writer.setQuality(90);
        writer.write(image);
        return file;
    }();
    return path;
}

void BM_DecodeWithPropertiesAndMask(benchmark::State& state)
{
    const QUrl url = QUrl::fromLocalFile(photoPath());
    for (auto _ : state) {
        const CGImageSourceRef source = CGImageSourceCreateWithURL(url);
        benchmark::DoNotOptimize(CGImageSourceCopyPropertiesAtIndex(source, 0));
        const CGImageRef image = CGImageSourceCreateImageAtIndex(source, 0);
        benchmark::DoNotOptimize(COALPHAOPS_COPYALPHAMASKFROMIMAGE(image));
        if (!image)
            state.SkipWithError("decoding failed");
    }
}
BENCHMARK(BM_DecodeWithPropertiesAndMask)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VipsCopy(benchmark::State& state)
{
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("copy.v"));
    for (auto _ : state) {
        QProcess vips;
        vips.start(QStringLiteral("vips"), {QStringLiteral("copy"), photoPath(), target});
        if (!vips.waitForFinished(-1) || vips.exitCode() != 0) {
            state.SkipWithError("vips is not available");
            break;
        }
    }
}
BENCHMARK(BM_VipsCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QImageReader::setAllocationLimit(2048);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
