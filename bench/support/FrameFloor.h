#pragma once
// The floor F every drawing benchmark is quoted against: one memcpy of a 1024x600 ARGB32 frame,
// measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench {

constexpr int FRAME_WIDTH = 1024, FRAME_HEIGHT = 600;

// F now, in seconds: the median of a few batches of frame copies. The machine is shared and
// noisy, so benchmarks measure F just before and after themselves and use the mean.
inline double measureFrameCopy() {
    static std::vector<uint32_t> a(size_t(FRAME_WIDTH) * FRAME_HEIGHT, 1), b(size_t(FRAME_WIDTH) * FRAME_HEIGHT, 2);
    std::vector<double> runs;
    for (int k = 0; k < 9; k++) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; i++) {
            std::memcpy(b.data(), a.data(), a.size() * 4);
            benchmark::ClobberMemory();
        }
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 20);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// Counters of one benchmark: F in µs, the iteration's cost in F, and heap allocations per
// iteration. Answers the iteration's cost in seconds.
inline double report(benchmark::State& state, std::chrono::steady_clock::time_point since, double frameCopyBefore,
                     uint64_t allocs) {
    double perIteration =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count() / double(state.iterations());
    double frameCopy = (frameCopyBefore + measureFrameCopy()) / 2;
    state.counters["F_us"] = frameCopy * 1e6;
    state.counters["xF"] = perIteration / frameCopy;
    state.counters["allocs"] = double(allocs) / double(state.iterations());
    return perIteration;
}

// Runs `step` once an iteration between two measures of F and reports it as `report` does,
// with the allocations that `allocations` (the program's counter) saw meanwhile. Answers the
// iteration's cost in seconds.
template <class Step>
double measureEach(benchmark::State& state, const std::atomic<uint64_t>& allocations, Step&& step) {
    const double frameCopy = measureFrameCopy();
    const uint64_t before = allocations;
    const auto since = std::chrono::steady_clock::now();
    for (auto _ : state) step();
    return report(state, since, frameCopy, allocations - before);
}

// The frame copy itself as a benchmark row, reported like the others.
inline void frameCopyRow(benchmark::State& state, const std::atomic<uint64_t>& allocations) {
    std::vector<uint32_t> a(size_t(FRAME_WIDTH) * FRAME_HEIGHT, 1), b(size_t(FRAME_WIDTH) * FRAME_HEIGHT, 2);
    measureEach(state, allocations, [&] {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::ClobberMemory();
    });
}

// The plain frame copy row, for benchmarks that quote against it by eye.
inline void BM_FrameCopy(benchmark::State& state) {
    std::vector<unsigned char> a(size_t(FRAME_WIDTH) * FRAME_HEIGHT * 4, 1), b(a.size());
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}

} // namespace bench
