#pragma once
// Splits a pixel loop's rows into bands run on all cores. Each band gets rows
// [first, last); rows must not depend on one another, so the result is the
// same as one serial run. Small images stay on the calling thread.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

inline void forEachRowBand(int rows, std::int64_t pixelsPerRow, const std::function<void(int first, int last)>& band)
{
    constexpr std::int64_t pixelsPerThread = 1 << 18;
    const std::int64_t pixels = std::int64_t(std::max(rows, 0)) * std::max<std::int64_t>(pixelsPerRow, 1);
    const auto cores = std::max(1u, std::thread::hardware_concurrency());
    const int bands = int(std::clamp<std::int64_t>(pixels / pixelsPerThread, 1, std::min<std::int64_t>(cores, rows)));
    if (bands <= 1) {
        if (rows > 0)
            band(0, rows);
        return;
    }
    std::vector<std::jthread> workers;
    workers.reserve(std::size_t(bands - 1));
    for (int i = 1; i < bands; ++i)
        workers.emplace_back(band, int(std::int64_t(rows) * i / bands), int(std::int64_t(rows) * (i + 1) / bands));
    band(0, rows / bands);
}
