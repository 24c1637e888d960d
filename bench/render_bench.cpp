// Rendering a play screen on a 1024x600 stage: a background fill, two 500x400 pictures, 30
// half-transparent 64x64 sprites and 10 text fields. The full frame repaints everything
// (stage.invalidateAll() then render); the unchanged frame renders with nothing changed and
// must compose nothing. BM_FrameCopy, one memcpy of an ARGB32 frame, is the floor F; the
// other rows quote their time per frame in µs ("us") and as multiples of F ("xF") measured in
// the same run.
#include "runtime/bitmap/BitmapData.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"

#include <benchmark/benchmark.h>

#include "bench/support/Target.h"
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace runtime;

constexpr int W = 1024, H = 600;
double floorUs = 0; // F, set by BM_FrameCopy, which runs first

// A picture with content: smooth colour ramps plus a fine pattern, opaque.
bitmap::BitmapDataPtr picture(int w, int h, uint32_t seed) {
    auto bd = std::make_shared<bitmap::BitmapData>(w, h, false, 0xFF000000);
    cairo_surface_t* s = bd->surface();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; y++) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; x++) {
            uint32_t r = uint32_t(x * 255 / w), g = uint32_t(y * 255 / h),
                     b = ((uint32_t(x) * 7 + uint32_t(y) * 13 + seed) & 63) * 4;
            row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s);
    return bd;
}

// A soft round sprite: opaque at the centre, transparent at the rim (premultiplied).
bitmap::BitmapDataPtr softDot(int size, uint32_t rgb) {
    auto bd = std::make_shared<bitmap::BitmapData>(size, size, true, 0);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            double dx = (x + 0.5) / size - 0.5, dy = (y + 0.5) / size - 0.5;
            double a = std::max(0.0, 1.0 - 2.0 * std::sqrt(dx * dx + dy * dy));
            bd->setPixel32(x, y, (uint32_t(a * 255) << 24) | rgb);
        }
    return bd;
}

struct PlayScreen {
    std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(W, H);

    PlayScreen() {
        auto background = std::make_shared<display::Shape>();
        background->graphics().beginFill(0x335577);
        background->graphics().drawRect(0, 0, W, H);
        stage->addChild(background);

        for (int i = 0; i < 2; i++) {
            auto pic = std::make_shared<display::Bitmap>(picture(500, 400, uint32_t(i)));
            pic->setPosition(8 + 508 * i, 110);
            stage->addChild(pic);
        }

        auto dot = softDot(64, 0xFFCC33);
        for (int i = 0; i < 30; i++) {
            auto sprite = std::make_shared<display::Bitmap>(dot);
            sprite->setPosition(20 + (i % 15) * 66, i < 15 ? 30 : 520);
            stage->addChild(sprite);
        }

        text::TextFormat format;
        format.font = "Marker Felt Wide";
        format.size = 22;
        format.color = 0x7c3007;
        for (int i = 0; i < 10; i++) {
            auto field = std::make_shared<text::TextField>();
            field->setEmbedFonts(true);
            field->setDefaultTextFormat(format);
            field->setWidth(200);
            field->setHeight(30);
            field->setPosition(10 + (i % 5) * 204, i < 5 ? 100 : 480);
            field->setText("Score " + std::to_string(1000 * (i + 1)));
            stage->addChild(field);
        }
        stage->render();
    }
};

// Sets "us" (µs per frame) and "xF" (multiples of the floor) from the loop's own timing.
void quote(benchmark::State& state, std::chrono::steady_clock::duration spent) {
    double us = std::chrono::duration<double, std::micro>(spent).count() / double(state.iterations());
    state.counters["us"] = us;
    if (floorUs > 0) state.counters["xF"] = us / floorUs;
}

void BM_FrameCopy(benchmark::State& state) {
    std::vector<unsigned char> a(size_t(W) * H * 4, 1), b(a.size());
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    auto spent = std::chrono::steady_clock::now() - t0;
    floorUs = std::chrono::duration<double, std::micro>(spent).count() / double(state.iterations());
    quote(state, spent);
}
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

void BM_PlayScreenFullFrame(benchmark::State& state) {
    PlayScreen screen;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        screen.stage->invalidateAll();
        benchmark::DoNotOptimize(screen.stage->render());
    }
    quote(state, std::chrono::steady_clock::now() - t0);
}
// Targets: the full frame at most 6 F; the unchanged frame under 0.05 ms.
const bench::Target FULL_FRAME("BM_PlayScreenFullFrame", "xF <= 6");
const bench::Target UNCHANGED_FRAME("BM_PlayScreenUnchangedFrame", "us < 50");
BENCHMARK(BM_PlayScreenFullFrame)->Unit(benchmark::kMicrosecond);

void BM_PlayScreenUnchangedFrame(benchmark::State& state) {
    PlayScreen screen;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(screen.stage->render());
    quote(state, std::chrono::steady_clock::now() - t0);
    if (!screen.stage->render().isEmpty()) state.SkipWithError("an unchanged frame repainted something");
}
BENCHMARK(BM_PlayScreenUnchangedFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
