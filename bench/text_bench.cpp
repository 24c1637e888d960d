// Ten text lines drawn per frame into a 1024x600 frame: with the fields' kept Pango layouts,
// and with every layout rebuilt each frame (the text changes every frame). Times are per
// frame; BM_FrameCopy is the floor F, one memcpy of the frame, to quote them against.
#include "runtime/display/Renderer.h"
#include "runtime/text/TextField.h"

#include "bench/support/FrameFloor.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using runtime::display::Matrix;
using runtime::display::Rect;
using runtime::text::TextField;
using runtime::text::TextFormat;

constexpr int W = 1024, H = 600, LINES = 10;

struct Frame {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(surface);
    std::vector<std::shared_ptr<TextField>> fields;

    Frame() {
        TextFormat f;
        f.font = "Marker Felt Wide";
        f.size = 22;
        f.color = 0x7c3007;
        for (int i = 0; i < LINES; i++) {
            auto tf = std::make_shared<TextField>();
            tf->setEmbedFonts(true);
            tf->setDefaultTextFormat(f);
            tf->setPosition(40, 20 + 50 * i);
            tf->setWidth(500);
            tf->setHeight(40);
            tf->setText(text(i, 0));
            fields.push_back(tf);
        }
    }
    ~Frame() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    static std::string text(int line, int64_t frame) {
        return "Line " + std::to_string(line) + ": score " + std::to_string(10000 + frame % 2);
    }
    void draw() {
        for (auto& tf : fields) runtime::display::Renderer::render(cr, *tf, Matrix{}, Rect{0, 0, W, H});
        cairo_surface_flush(surface);
    }
};

using bench::BM_FrameCopy;
BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMicrosecond);

void BM_TenLinesKeptLayouts(benchmark::State& state) {
    Frame frame;
    for (auto _ : state) frame.draw();
}
BENCHMARK(BM_TenLinesKeptLayouts)->Unit(benchmark::kMicrosecond);

void BM_TenLinesRebuiltLayouts(benchmark::State& state) {
    Frame frame;
    int64_t n = 0;
    for (auto _ : state) {
        ++n;
        for (int i = 0; i < LINES; i++) frame.fields[size_t(i)]->setText(Frame::text(i, n));
        frame.draw();
    }
}
BENCHMARK(BM_TenLinesRebuiltLayouts)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
