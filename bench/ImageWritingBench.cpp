// Writing a 24-megapixel export image to JPEG (Qt's default quality, 75), to
// PNG (with alpha allowed, as the export sheet writes it; zlib level 4), to TIFF
// (uncompressed) and to lossless JPEG 2000 (1024-pixel tiles) through the image
// destination, against the vips command line writing the same pixels with the
// same settings. The picture is opaque, so TIFF and JPEG 2000 are RGB, as vips
// is given them. vips runs as a separate program, so its start-up is measured
// on its own (VipsStartUp) to be taken off its times.
//
//   build/bench/bench_image_writing

#include "platform/imageio/CGImageProperties.h"
#include "platform/imageio/ImageDestination.h"
#include "platform/imageio/UTCoreTypes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

namespace {

// Times the same picture being written by two encoders and reports each one's wall time and file
// size. A shared Fixture, built on first use, holds the picture in memory for the image
// destination and as files in a temporary directory for vips. The benchmark functions only choose
// format, settings and input; the two writeThrough helpers run the timed loop and then read the
// size of the file left behind. Each pair must keep its settings matched, or the comparison means
// nothing.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Photo-like content: smooth waves with fine grain, opaque.
QImage exportImage()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    // A fixed seed gives the same grain, and so the same file sizes, on every run; the unsigned
    // multiplication below wraps by design.
    std::uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so the grain runs from -8 to 7.
            const int grain = static_cast<int>(seed >> 28) - 8;
            const auto channel = [&](double phase) {
                // The extremes are 128 - 60 - 40 - 8 = 20 and 128 + 60 + 40 + 7 = 235, so the
                // clamp only starts to matter if these amplitudes are raised.
                const double v = 128 + 60 * std::sin(x / 37.0 + phase) + 40 * std::cos(y / 23.0 - phase) + grain;
                return std::clamp(static_cast<int>(v), 0, 255);
            };
            // qRgb sets alpha to 255, which makes premultiplied and plain values equal, so the
            // channels can be stored as they are.
            line[x] = qRgb(channel(0.0), channel(1.0), channel(2.0));
        }
    }
    return image;
}

// The directory must stay the first member: the paths below are initialised from it, and it
// removes its contents when destroyed.
struct Fixture {
    QTemporaryDir dir;
    CGImageRef image = CGImageCreateWithQImage(exportImage());
    QString rgb = dir.filePath("rgb.v");
    QString rgba = dir.filePath("rgba.v");
    QString tiny = dir.filePath("tiny.v");

    Fixture()
    {
        // The same pixels for vips, in its own format, made before any timing.
        for (const bool alpha : {false, true}) {
            // Both passes use this one name. Opening it for writing truncates it, and vips()
            // returns only when the import has ended, so the second pass can't disturb the first.
            const QString raw = dir.filePath("pixels.raw");
            QFile file(raw);
            file.open(QIODevice::WriteOnly);
            const QImage& pixels = image->qimage();
            QByteArray row;
            for (int y = 0; y < kHeight; ++y) {
                row.clear();
                const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
                for (int x = 0; x < kWidth; ++x) {
                    // rawload takes bare interleaved bytes, so each pixel is unpacked into R, G, B
                    // order: 18,000 bytes a row, or 24,000 with alpha.
                    row.append(char(qRed(line[x]))).append(char(qGreen(line[x]))).append(char(qBlue(line[x])));
                    if (alpha)
                        row.append(char(qAlpha(line[x])));
                }
                file.write(row);
            }
            // Closing flushes Qt's buffer, so the separate vips process sees the whole file.
            file.close();
            vips({"rawload", raw, alpha ? rgba : rgb, QString::number(kWidth), QString::number(kHeight),
                  alpha ? "4" : "3"});
        }
        vips({"black", tiny, "4", "4"});
    }

    // Blocks without a time limit (-1). The result is false if the program can't be started or
    // exits with a non-zero code.
    static bool vips(const QStringList& arguments)
    {
        QProcess process;
        process.start("vips", arguments);
        return process.waitForFinished(-1) && process.exitCode() == 0;
    }
};

Fixture& fixture()
{
    // Built on the first call, which every benchmark makes before its timed loop, so the
    // preparation is never timed.
    static Fixture instance;
    return instance;
}

void writeThroughDestination(benchmark::State& state, const QString& type, const QString& name, bool alpha)
{
    Fixture& f = fixture();
    const QString path = f.dir.filePath(name);
    const QVariantMap properties{
        {kCGImagePropertyDPIWidth, 98.0}, {kCGImagePropertyDPIHeight, 98.0}, {kCGImagePropertyHasAlpha, alpha}};
    // Every iteration overwrites the same path, and creating the destination, adding the image and
    // finalizing it are all timed.
    for (auto _ : state) {
        auto destination = CGImageDestinationCreateWithURL(QUrl::fromLocalFile(path), type, 1);
        CGImageDestinationAddImage(destination, f.image, properties);
        if (!CGImageDestinationFinalize(destination))
            state.SkipWithError("write failed");
    }
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
}

// The arguments hold the full output path while output is the bare name in the fixture's
// directory. Both must mean the same file, since a missing one would report 0 MB.
void writeThroughVips(benchmark::State& state, const QStringList& arguments, const QString& output)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        if (!Fixture::vips(arguments))
            state.SkipWithError("vips failed (is libvips-tools installed?)");
    }
    state.counters["MB"] = QFileInfo(f.dir.filePath(output)).size() / 1e6;
}

void JpegDestination(benchmark::State& state) { writeThroughDestination(state, kUTTypeJPEG, "ours.jpg", false); }

void JpegVips(benchmark::State& state)
{
    Fixture& f = fixture();
    writeThroughVips(state, {"jpegsave", f.rgb, f.dir.filePath("vips.jpg"), "--Q", "75"}, "vips.jpg");
}

void PngDestination(benchmark::State& state) { writeThroughDestination(state, kUTTypePNG, "ours.png", true); }

// With libpng's adaptive row filters, as Qt's writer leaves them.
void PngVips(benchmark::State& state)
{
    Fixture& f = fixture();
    writeThroughVips(state, {"pngsave", f.rgba, f.dir.filePath("vips.png"), "--compression", "4", "--filter", "all"},
                     "vips.png");
}

// vips's own default: no row filter, faster and larger.
void PngVipsUnfiltered(benchmark::State& state)
{
    Fixture& f = fixture();
    writeThroughVips(state, {"pngsave", f.rgba, f.dir.filePath("vips-none.png")}, "vips-none.png");
}

void TiffDestination(benchmark::State& state) { writeThroughDestination(state, kUTTypeTIFF, "ours.tif", true); }

void TiffVips(benchmark::State& state)
{
    Fixture& f = fixture();
    writeThroughVips(state, {"tiffsave", f.rgb, f.dir.filePath("vips.tif"), "--compression", "none"}, "vips.tif");
}

void Jpeg2000Destination(benchmark::State& state) { writeThroughDestination(state, kUTTypeJPEG2000, "ours.j2k", true); }

void Jpeg2000Vips(benchmark::State& state)
{
    Fixture& f = fixture();
    writeThroughVips(
        state,
        {"jp2ksave", f.rgb, f.dir.filePath("vips.j2k"), "--lossless", "--tile-width", "1024", "--tile-height", "1024"},
        "vips.j2k");
}

// A 4 x 4 copy leaves almost nothing but process launch, library set-up and exit to measure.
// Nothing here subtracts it from the other results.
void VipsStartUp(benchmark::State& state)
{
    Fixture& f = fixture();
    writeThroughVips(state, {"copy", f.tiny, f.dir.filePath("tiny-copy.v")}, "tiny-copy.v");
}

} // namespace

// Real time is needed because vips works in a child process, whose CPU time would not count as
// this one's. The fixed iteration counts keep slow encoders from being repeated at length; JPEG
// 2000 gets a single sample.
BENCHMARK(JpegDestination)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(JpegVips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(PngDestination)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(PngVips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(PngVipsUnfiltered)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(TiffDestination)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(TiffVips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Jpeg2000Destination)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(Jpeg2000Vips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(VipsStartUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
