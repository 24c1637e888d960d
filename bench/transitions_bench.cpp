// One frame of each transition at 1024x600 between two full-size snapshots: the transition's
// update plus the stage render that shows it, the whole stage repainted. Figures are also given
// as multiples of F, one memcpy of a 1024x600 ARGB32 frame measured in the same run (counter
// "xF", with F itself in "F_us"), with the heap allocations per frame (counter "allocs"; malloc is counted here) and
// the part of them made by the transition's own update (counter "allocsUpdate"); "xF_update" is the update's share of
// the time.
#include "engine/transitions/RippleTransition.h"
#include "engine/transitions/TransitionManager.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/display/Stage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <malloc.h>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "bench/support/FrameFloor.h"
#include "bench/support/Target.h"

using bench::allocations;
using bench::measureFrameCopy;
using bench::report;
using Clock = std::chrono::steady_clock;

namespace {

using engine::transitions::TransitionManager;
using runtime::bitmap::BitmapData;
using runtime::bitmap::BitmapDataPtr;

constexpr int W = 1024, H = 600;

// A busy, opaque full-size picture.
BitmapDataPtr picture(uint32_t seed) {
    auto bd = std::make_shared<BitmapData>(W, H, true, 0);
    cairo_surface_t* s = bd->surface();
    cairo_surface_flush(s);
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    int stride = cairo_image_surface_get_stride(s) / 4;
    uint32_t r = seed;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            r = r * 1664525u + 1013904223u;
            uint32_t g = ((x ^ y) & 16) ? 0x40 : 0xC0;
            px[y * stride + x] = 0xFF000000u | (((x * 255 / W) ^ seed) & 255) << 16 | g << 8 | ((r >> 24) & 0x3F);
        }
    cairo_surface_mark_dirty(s);
    return bd;
}

// Plays `name` with a transition time of 1 s and measures frames at the time fraction `t`.
void frameAt(benchmark::State& state, const char* name, double t) {
    runtime::clock::Loop::reset(true, W, H);
    runtime::core::Log::reset();
    runtime::core::Random::reset();
    auto& loop = runtime::clock::Loop::instance();
    auto& clock = dynamic_cast<runtime::clock::ManualClock&>(loop.clock());
    auto& stage = loop.stage();
    stage.mouseMove(W / 2.0, H / 2.0);
    auto manager = std::make_shared<TransitionManager>(0, 0, W, H);
    stage.addChild(manager);
    manager->setCurrentTransition(name);
    manager->setTransitionTime(1);
    manager->doTransition(picture(0x11), picture(0xA5));
    auto* transition = manager->playingTransition();
    auto* ripple = dynamic_cast<engine::transitions::RippleTransition*>(transition);
    double start = clock.now();
    double duration = double(dynamic_cast<engine::transitions::core::TransitionBase*>(transition)->duration());
    uint64_t updateAllocations = 0;
    double updateSeconds = 0;
    auto frame = [&] {
        stage.invalidateAll();
        uint64_t a0 = allocations;
        auto t0 = Clock::now();
        transition->update();
        if (ripple) ripple->ripple()->advance();
        updateSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        updateAllocations += allocations - a0;
        stage.render();
    };
    // Play up to t at 24 frames a second, so that the water has its waves and every
    // first-frame step is done.
    for (double ms = 0; ms < t * duration; ms += 1000.0 / 24) {
        clock.set(start + ms);
        frame();
    }
    clock.set(start + t * duration);
    frame();
    double frameCopy = measureFrameCopy();
    uint64_t before = allocations;
    updateAllocations = 0;
    updateSeconds = 0;
    auto since = Clock::now();
    for (auto _ : state) frame();
    report(state, since, frameCopy, allocations - before);
    // The transition's own share; the rest is the stage's rendering of it.
    state.counters["allocsUpdate"] = double(updateAllocations) / double(state.iterations());
    state.counters["xF_update"] = updateSeconds / double(state.iterations()) / state.counters["F_us"] * 1e6;
    manager.reset();
    runtime::clock::Loop::reset(true, W, H);
}

void BM_crossFade(benchmark::State& s) { frameAt(s, "crossFade", 0.5); }
void BM_fadeToBlack(benchmark::State& s) { frameAt(s, "fadeToBlack", 0.5); }
void BM_slideLeftSplit(benchmark::State& s) { frameAt(s, "slideLeftSplit", 0.5); }
void BM_ripple(benchmark::State& s) { frameAt(s, "ripple", 0.5); }
void BM_flipPlane(benchmark::State& s) { frameAt(s, "flipPlane", 0.5); }
void BM_flipPlane_t02(benchmark::State& s) { frameAt(s, "flipPlane", 0.2); }
void BM_pageTurn(benchmark::State& s) { frameAt(s, "pageTurn", 0.5); }
void BM_pageTurnV(benchmark::State& s) { frameAt(s, "pageTurnV", 0.5); }

void BM_memcpyFrame(benchmark::State& state) { bench::frameCopyRow(state, allocations); }
// Targets on one core: the flat copies at most 8 F (the split slide 4 F), the turned and
// displaced ones at most 40 F.
const bench::Target CROSS_FADE("BM_crossFade", "xF <= 8");
const bench::Target FADE_TO_BLACK("BM_fadeToBlack", "xF <= 8");
const bench::Target SLIDE("BM_slideLeftSplit", "xF <= 4");
const bench::Target RIPPLE("BM_ripple", "xF <= 40");
const bench::Target FLIP("BM_flipPlane", "xF <= 40");
const bench::Target FLIP_EARLY("BM_flipPlane_t02", "xF <= 40");
const bench::Target PAGE_TURN("BM_pageTurn", "xF <= 40");
const bench::Target PAGE_TURN_V("BM_pageTurnV", "xF <= 40");
BENCHMARK(BM_memcpyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_crossFade)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_fadeToBlack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_slideLeftSplit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ripple)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_flipPlane)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_flipPlane_t02)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_pageTurn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_pageTurnV)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
