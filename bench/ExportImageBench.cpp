// The export image of a 24-megapixel picture: plain, after a fine rotation, at
// an output size and with both, each with and without an alpha mask. Beside the
// time, "buffers" is the peak memory the call adds, in full-size colour buffers
// (6000 × 4000 × 4 bytes); it should stay at or below three.
//
//   build/bench/bench_export_image

#include "document/model/UDataModel.h"

#include "toolkit/COAlphaOps.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr double kBufferBytes = double(kWidth) * kHeight * 4;

CGImageRef picture(bool withAlpha)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const int a = withAlpha ? 128 + (x * 127) / kWidth : 255;
            line[x] = qPremultiply(qRgba(x & 255, y & 255, (x + y) & 255, a));
        }
    }
    return CGImageCreateWithQImage(image);
}

// The resident-set high-water mark in bytes, after clearing it when asked.
double residentPeak(bool reset)
{
    if (reset)
        std::ofstream("/proc/self/clear_refs") << "5";
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) * 1024;
    }
    return 0;
}

double resident()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) * 1024;
    }
    return 0;
}

void BM_CreateExortImage(benchmark::State& state)
{
    const bool rotated = state.range(0) != 0, sized = state.range(1) != 0, withAlpha = state.range(2) != 0;
    TDataModel model;
    CGImageRef image = picture(withAlpha);
    CGImageRef alpha = withAlpha ? COALPHAOPS_COPYALPHAMASKFROMIMAGE(image) : nullptr;
    model.setImage(std::move(image), std::move(alpha), QUrl());
    model.imgRotVal = rotated ? 3.0f : 0.0f;
    if (sized) {
        model.xOut = 3000;
        model.yOut = 2000;
    }
    double peakBuffers = 0;
    for (auto _ : state) {
        const double before = resident();
        residentPeak(true);
        CGImageRef result = model.CreateExortImage();
        benchmark::DoNotOptimize(result);
        peakBuffers = std::max(peakBuffers, (residentPeak(false) - before) / kBufferBytes);
    }
    state.counters["buffers"] = peakBuffers;
}

} // namespace

BENCHMARK(BM_CreateExortImage)
    ->ArgNames({"rotated", "sized", "alpha"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
