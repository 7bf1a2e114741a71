#pragma once
// Runs of slider and drag steps. A step is taken at least kLeastSteps times
// per run, however slow it is, so that a slow row's mean and 95th percentile
// rest on more than one or two samples.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

inline constexpr benchmark::IterationCount kLeastSteps = 20;

// Takes the step as often as the run asks, in batches of kLeastSteps.
template <typename Step>
void runSteps(benchmark::State& state, Step step)
{
    while (state.KeepRunningBatch(kLeastSteps))
        for (benchmark::IterationCount i = 0; i < kLeastSteps; ++i)
            step();
}

// Times each step on its own (for a benchmark with manual time) and reports
// the median and 95th percentile beside the mean.
template <typename Step>
void timeSteps(benchmark::State& state, Step step)
{
    std::vector<double> ms;
    while (state.KeepRunningBatch(kLeastSteps)) {
        double batchSeconds = 0;
        for (benchmark::IterationCount i = 0; i < kLeastSteps; ++i) {
            const auto start = std::chrono::steady_clock::now();
            step();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            batchSeconds += took.count();
            ms.push_back(took.count() * 1000);
        }
        state.SetIterationTime(batchSeconds);
    }
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
}
