// Decoding a 24-megapixel JPEG with its property dictionary and the alpha-mask
// step, against `vips copy` of the same file to vips' raw format, in one run;
// and the same for a camera's portrait shot, stored on its side (orientation 6)
// with camera metadata and a thumbnail, which both turn upright.
// The ratio of the two times is what to compare across machines.
// Also the way to the first picture on screen, along the road a document
// takes (openPictureFile, then its load): from opening the file to the first
// picture the load hands back, the display-size one where the format reads
// one cheaply, else the full picture. For the camera's shot at the pixel
// sizes of common screens (a 3840 x 2160 screen needs a little more than half
// the photo's size: the half is read), beside its full decode and turn; for a
// 12000 x 12000 JPEG; and for the other formats, a 12000 x 12000 PNG, a
// 24-megapixel TIFF (uncompressed, as exported) and JPEG 2000 (lossless, as
// exported). The counter ui_ms is the part that holds the caller's thread; the
// CPU column of these rows and of the full decodes counts every thread of the
// process. BM_WholeAtOnce is the road without a background load, where the
// caller's thread waits for the whole picture. BM_RefuseManyScans times a
// 100-megapixel progressive JPEG of more scans than the intake opens, from
// opening to its refusal, with the peak memory on the way.
// A PDF page and a JPEG 2000 picture are decoded in a process of their own:
// BM_DecodedApart times their whole decode in this process and in the
// decoder process, for the 24-megapixel JPEG 2000 and for one page of a
// 600 dpi scan (A4, 4960 x 7016 pixels, as Qt writes it); BM_EndToMemoryFreed times
// from ending the load of that JPEG 2000 picture, in the middle of its decode,
// to its process being gone with its memory.

#include "document/window/PictureIntake.h"
#include "platform/imageio/CGImageSource.h"
#include "platform/imageio/DecoderProcess.h"
#include "platform/imageio/ImageSourceLoad.h"
#include "platform/imageio/IntakeLimits.h"
#include "platform/imageio/IsolatedDecode.h"
#include "platform/imageio/Jpeg2000Encoder.h"
#include "platform/quartz/ImageBuffer.h"
#include "toolkit/COAlphaOps.h"

#include "peakMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// A photo of that size with detail, so that the coder has real work.
QString writtenPhoto(const QTemporaryDir& dir, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb((x * 7 + y) & 255, (x ^ y) & 255, (x * y / 97) & 255);
    }
    const QString file = dir.filePath(QStringLiteral("photo%1x%2.jpg").arg(size.width()).arg(size.height()));
    QImageWriter writer(file, "jpeg");
    writer.setQuality(90);
    writer.write(image);
    return file;
}

const QString& photoPath()
{
    static QTemporaryDir dir;
    static const QString path = writtenPhoto(dir, QSize(6000, 4000));
    return path;
}

const QString& hugePhotoPath()
{
    static QTemporaryDir dir;
    static const QString path = writtenPhoto(dir, QSize(12000, 12000));
    return path;
}

// The photo tagged by exiftool as a camera writes a portrait shot; empty when
// exiftool is missing.
const QString& turnedPhotoPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("turned24mp.jpg"));
        const QString thumbnail = dir.filePath(QStringLiteral("thumbnail.jpg"));
        QImageReader reader(photoPath());
        reader.setScaledSize(QSize(160, 107));
        if (!QFile::copy(photoPath(), file) || !reader.read().save(thumbnail, "jpeg"))
            return QString();
        QProcess exiftool;
        exiftool.start(QStringLiteral("exiftool"),
                       {"-q", "-overwrite_original", "-n", "-Orientation=6", "-Make=Bench Camera", "-Model=BC-24",
                        "-DateTimeOriginal=2026:05:01 10:20:30", "-FNumber=5.6", "-ISO=200", "-GPSLatitude=48.137",
                        "-GPSLatitudeRef=N", "-XMP-dc:Title=Bench picture", "-ThumbnailImage<=" + thumbnail, file});
        return exiftool.waitForFinished(-1) && exiftool.exitCode() == 0 ? file : QString();
    }();
    return path;
}

void decodeWithPropertiesAndMask(benchmark::State& state, const QString& path)
{
    if (path.isEmpty()) {
        state.SkipWithError("no input (is exiftool installed?)");
        return;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    for (auto _ : state) {
        const CGImageSourceRef source = CGImageSourceCreateWithURL(url);
        benchmark::DoNotOptimize(CGImageSourceCopyPropertiesAtIndex(source, 0));
        const CGImageRef image = CGImageSourceCreateImageAtIndex(source, 0);
        benchmark::DoNotOptimize(COALPHAOPS_COPYALPHAMASKFROMIMAGE(image));
        if (!image)
            state.SkipWithError("decoding failed");
    }
}

void vipsCopy(benchmark::State& state, const QString& input)
{
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("copy.v"));
    for (auto _ : state) {
        QProcess vips;
        vips.start(QStringLiteral("vips"), {QStringLiteral("copy"), input, target});
        if (!vips.waitForFinished(-1) || vips.exitCode() != 0) {
            state.SkipWithError("vips is not available");
            break;
        }
    }
}
// A picture with detail written by Qt's writer of that format, or by ours for JPEG 2000.
QString writtenPicture(const QTemporaryDir& dir, QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb((x * 7 + y) & 255, (x ^ y) & 255, (x * y / 97) & 255);
    }
    const QString file = dir.filePath(QStringLiteral("picture.") + QString::fromLatin1(format));
    if (QByteArray(format) == "jp2") {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || !writeJpeg2000(EncodeRequest{image, true, 72.0, 72.0}, out))
            return {};
        return file;
    }
    return QImageWriter(file, format).write(image) ? file : QString();
}

QString pathFor(int format)
{
    static QTemporaryDir dir;
    if (format == 0) {
        static const QString png = writtenPicture(dir, QSize(12000, 12000), "png");
        return png;
    }
    if (format == 1) {
        static const QString tiff = writtenPicture(dir, QSize(6000, 4000), "tiff");
        return tiff;
    }
    static const QString jp2 = writtenPicture(dir, QSize(6000, 4000), "jp2");
    return jp2;
}

// The open as a document does it, up to the first picture of the load (or
// the whole picture where there is no load); the rest of the load is stopped
// untimed.
void firstPictureAlongTheRoad(benchmark::State& state, const QString& path, QSize display)
{
    FSRef file;
    if (path.isEmpty() || FSPathMakeRef(path, &file) != noErr) {
        state.SkipWithError("no input (exiftool makes the camera's)");
        return;
    }
    double uiSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer ui;
        ui.start();
        PictureFile read = openPictureFile(file, display);
        uiSeconds += ui.nsecsElapsed() / 1e9;
        QObject context;
        CGImageRef picture = read.image;
        bool ended = !read.load;
        if (read.load)
            read.load->start(
                &context,
                [&](CGImageRef image, const QString&) {
                    ended = true;
                    if (!picture)
                        picture = std::move(image);
                },
                [&](CGImageRef preview) { picture = std::move(preview); });
        while (!picture && !ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        read.load.reset();
        if (!picture)
            state.SkipWithError("decoding failed");
        state.ResumeTiming();
    }
    state.counters["ui_ms"] = benchmark::Counter(uiSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}

void BM_FirstDisplayPicture(benchmark::State& state)
{
    firstPictureAlongTheRoad(state, pathFor(int(state.range(0))), QSize(1920, 1080));
}
// 0: 12000 x 12000 PNG, 1: 24 MP TIFF, 2: 24 MP JPEG 2000.
BENCHMARK(BM_FirstDisplayPicture)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_WholeAtOnce(benchmark::State& state) { decodeWithPropertiesAndMask(state, pathFor(int(state.range(0)))); }
BENCHMARK(BM_WholeAtOnce)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_FirstDisplayPicture144MP(benchmark::State& state)
{
    firstPictureAlongTheRoad(state, hugePhotoPath(), QSize(1920, 1080));
}
BENCHMARK(BM_FirstDisplayPicture144MP)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_DecodeWithPropertiesAndMask(benchmark::State& state) { decodeWithPropertiesAndMask(state, photoPath()); }
BENCHMARK(BM_DecodeWithPropertiesAndMask)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_VipsCopy(benchmark::State& state) { vipsCopy(state, photoPath()); }
BENCHMARK(BM_VipsCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The camera's shot: its first picture on screens of those pixels, and its whole picture.
void BM_FirstDisplayPictureCamera24MP(benchmark::State& state)
{
    firstPictureAlongTheRoad(state, turnedPhotoPath(), QSize(int(state.range(0)), int(state.range(1))));
}
BENCHMARK(BM_FirstDisplayPictureCamera24MP)
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_DecodeTurnedWithMetadata(benchmark::State& state) { decodeWithPropertiesAndMask(state, turnedPhotoPath()); }
BENCHMARK(BM_DecodeTurnedWithMetadata)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The inputs of bench/make-inputs with "scans", beside this program's folder.
void BM_RefuseManyScans(benchmark::State& state)
{
    const QString path =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-inputs/scans%1.jpg").arg(state.range(0));
    if (!QFileInfo::exists(path)) {
        state.SkipWithError("no input (bench/make-inputs build/bench-inputs scans)");
        return;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    double peak = 0;
    for (auto _ : state) {
        resetPeakMemory();
        QString failure;
        if (CGImageSourceCreateImageAtIndex(CGImageSourceCreateWithURL(url), 0, &failure)
            || failure != ImageIntakeTooManyScans()) {
            state.SkipWithError("not refused for its scans");
            return;
        }
        peak = std::max(peak, peakMegabytes());
    }
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_RefuseManyScans)->Arg(101)->Arg(5001)->Unit(benchmark::kMillisecond)->UseRealTime();

// vips turns the pixels upright only when asked.
void BM_VipsCopyTurned(benchmark::State& state)
{
    if (turnedPhotoPath().isEmpty())
        state.SkipWithError("no input (is exiftool installed?)");
    else
        vipsCopy(state, turnedPhotoPath() + QStringLiteral("[autorotate]"));
}
BENCHMARK(BM_VipsCopyTurned)->Unit(benchmark::kMillisecond)->UseRealTime();

// One A4 page of a 600 dpi colour scan, as Qt writes it into a PDF.
const QString& scannedPagePath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("scan600dpi.pdf"));
        QImage scan(4960, 7016, QImage::Format_RGB32);
        for (int y = 0; y < scan.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(scan.scanLine(y));
            for (int x = 0; x < scan.width(); ++x)
                row[x] = qRgb(235 - ((x / 40 + y / 60) & 1) * ((x ^ y) & 63), 230 - (y * 3 / 97 & 31), 220);
        }
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF());
        writer.setResolution(600);
        QPainter painter(&writer);
        painter.drawImage(QRect(QPoint(), scan.size()), scan);
        return painter.end() ? file : QString();
    }();
    return path;
}

// Takes the whole picture.
class WholePicture : public IsolatedDecodeSink {
public:
    void learned(const IsolatedDecodeLearned&) override {}
    bool previewed(CGImageRef) override { return true; }
    void finished(CGImageRef whole, const QString&) override { picture = std::move(whole); }
    CGImageRef picture;
};

// The whole decode of the 24 MP JPEG 2000 (0) or the scanned page (1), in
// this process (0) or in the decoder process (1).
void BM_DecodedApart(benchmark::State& state)
{
    const bool pdf = state.range(0) == 1;
    const IsolatedDecodeRequest request{
        pdf ? IsolatedDecodeKind::PdfPage : IsolatedDecodeKind::Picture, pdf ? scannedPagePath() : pathFor(2), {}, {}};
    if (request.path.isEmpty()) {
        state.SkipWithError("no input");
        return;
    }
    for (auto _ : state) {
        CGImageRef picture;
        if (state.range(1) == 0) {
            WholePicture sink;
            decodeIsolated(request, sink);
            picture = std::move(sink.picture);
        } else {
            picture = decodeApart(request).picture;
        }
        if (!picture)
            state.SkipWithError("decoding failed");
    }
}
BENCHMARK(BM_DecodedApart)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The 24 MP JPEG 2000 picture, whose decode holds hundreds of megabytes: its load
// ended a while after its start, as closing the window ends it, and timed
// from the end until its process is gone with its memory.
void BM_EndToMemoryFreed(benchmark::State& state)
{
    const IsolatedDecodeRequest request{IsolatedDecodeKind::Picture, pathFor(2), {}, {}};
    for (auto _ : state) {
        state.PauseTiming();
        QObject context;
        auto load = std::make_unique<ImageSourceLoad>(request);
        load->start(&context, [](CGImageRef, const QString&) {});
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        if (DecoderProcess::running() != 1)
            state.SkipWithError("the decode ended before its load");
        state.ResumeTiming();
        load.reset();
        if (!DecoderProcess::waitUntilRunning(0, std::chrono::minutes(1)))
            state.SkipWithError("the process outlived its load");
    }
}
// Ended that many milliseconds after its start.
BENCHMARK(BM_EndToMemoryFreed)->Arg(1500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QImageReader::setAllocationLimit(2048);
    imageMemorySetUp(); // as the program sets up
    installDecoderProgram(QStringLiteral(LUMAVISTA_DECODER_PROGRAM));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
