// One drop shadow on a 300x80 button (the menus' shadow: blur 5, strength 2, three passes):
// made anew (its content changed), and only placed again (the button moved: the kept result is
// reused). BM_FrameCopy is the floor F, one memcpy of a 1024x600 frame, to quote them against.
#include "runtime/display/FilteredRenderer.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/filters/DropShadowFilter.h"
#include "runtime/filters/ShadowPass.h"
#include "runtime/text/TextField.h"

#include "bench/support/FrameFloor.h"

#include <benchmark/benchmark.h>

#include "bench/support/Target.h"
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace runtime;

constexpr int W = 1024, H = 600;

struct Scene {
    std::shared_ptr<display::Stage> stage = std::make_shared<display::Stage>(W, H);
    std::shared_ptr<display::Sprite> button = std::make_shared<display::Sprite>();

    Scene() {
        button->setPosition(362, 260);
        button->graphics().beginFill(0xa87040);
        button->graphics().drawRoundRect(0, 0, 300, 80, 20, 20);
        button->graphics().endFill();
        auto label = std::make_shared<text::TextField>();
        text::TextFormat f;
        f.font = "Marker Felt Wide";
        f.size = 40;
        f.color = 0xffc436;
        f.align = text::TextAlign::Center;
        label->setEmbedFonts(true);
        label->setDefaultTextFormat(f);
        label->setWidth(300);
        label->setHeight(80);
        label->setY(12);
        label->setText("Play");
        button->addChild(label);
        button->setFilters({std::make_shared<filters::DropShadowFilter>(0, 45, 0x000000, 1, 5, 5, 2, 3)});
        stage->addChild(button);
        stage->render();
    }
};

using bench::BM_FrameCopy;
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

// The content changed: the shadow is made again and the button's area repainted.
void BM_DropShadowMadeAgain(benchmark::State& state) {
    Scene s;
    uint64_t before = display::FilteredRenderer::buildCount();
    for (auto _ : state) {
        s.button->invalidate();
        s.stage->render();
    }
    state.counters["builds/iter"] =
        double(display::FilteredRenderer::buildCount() - before) / double(state.iterations());
}
const bench::Target SHADOW("BM_DropShadowMadeAgain", "xF <= 3");
BENCHMARK(BM_DropShadowMadeAgain)->Unit(benchmark::kMicrosecond);

// The button moved by a pixel: the kept result is painted at the new place.
void BM_DropShadowKeptAndMoved(benchmark::State& state) {
    Scene s;
    uint64_t before = display::FilteredRenderer::buildCount();
    double x = s.button->x();
    for (auto _ : state) {
        x = x == 362 ? 363 : 362;
        s.button->setX(x);
        s.stage->render();
    }
    state.counters["builds/iter"] =
        double(display::FilteredRenderer::buildCount() - before) / double(state.iterations());
}
BENCHMARK(BM_DropShadowKeptAndMoved)->Unit(benchmark::kMicrosecond);

// The shadow pass alone on the button's picture with its margins (330 x 110).
void BM_ShadowPassOnly(benchmark::State& state) {
    const int w = 330, h = 110;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    std::vector<uint32_t> original(size_t(w) * h, 0);
    for (int y = 15; y < 95; y++)
        for (int x = 15; x < 315; x++) original[size_t(y) * w + size_t(x)] = 0xFFa87040;
    filters::ShadowPass::Settings settings{0x000000, 1, 5, 5, 2, 3, 0, 0};
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; y++) std::memcpy(data + size_t(y) * stride, &original[size_t(y) * w], size_t(w) * 4);
    // Applied again and again to the same picture: the work does not depend on what it holds.
    for (auto _ : state) {
        filters::ShadowPass::apply({data, w, h, stride}, settings, geom::Matrix{});
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_ShadowPassOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
