// Build tool: draws the host's splash, a few frames of its logo with a light sweeping across
// it, and writes them as a splash file (host/gamewrapper/SplashFile.h).
//   mw_splash_maker OUTPUT
#include "host/gamewrapper/SplashFile.h"

#include <cairo.h>
#include <zstd.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int WIDTH = 480, HEIGHT = 200, FRAMES = 12;
constexpr double FRAME_RATE = 12;

void drawFrame(cairo_t* cr, int frame) {
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // A ring round the initial, the name beside it and a line under both.
    cairo_set_line_width(cr, 8);
    cairo_set_source_rgb(cr, 0.85, 0.66, 0.25);
    cairo_arc(cr, 90, 90, 56, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 72);
    cairo_move_to(cr, 65, 116);
    cairo_show_text(cr, "P");
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_font_size(cr, 54);
    cairo_move_to(cr, 164, 108);
    cairo_show_text(cr, "Pellory");
    cairo_set_font_size(cr, 22);
    cairo_move_to(cr, 168, 146);
    cairo_show_text(cr, "G  A  M  E  S");
    cairo_rectangle(cr, 30, 172, 420, 3);
    cairo_fill(cr);
    // The light: a soft band moving from left to right over what was drawn.
    double x = -120 + (WIDTH + 240) * frame / double(FRAMES - 1);
    cairo_pattern_t* band = cairo_pattern_create_linear(x - 60, 0, x + 60, 0);
    cairo_pattern_add_color_stop_rgba(band, 0, 1, 1, 0.9, 0);
    cairo_pattern_add_color_stop_rgba(band, 0.5, 1, 1, 0.9, 0.75);
    cairo_pattern_add_color_stop_rgba(band, 1, 1, 1, 0.9, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source(cr, band);
    cairo_paint(cr);
    cairo_pattern_destroy(band);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mw_splash_maker OUTPUT\n");
        return 2;
    }
    host::gamewrapper::SplashFile file;
    file.width = WIDTH;
    file.height = HEIGHT;
    file.frameRate = FRAME_RATE;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, WIDTH, HEIGHT);
    for (int f = 0; f < FRAMES; f++) {
        cairo_t* cr = cairo_create(s);
        drawFrame(cr, f);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        // Rows without the stride's padding, as the splash file keeps them.
        std::string rows;
        const unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < HEIGHT; y++) rows.append(reinterpret_cast<const char*>(data + y * stride), WIDTH * 4);
        std::string packed(ZSTD_compressBound(rows.size()), '\0');
        size_t n = ZSTD_compress(packed.data(), packed.size(), rows.data(), rows.size(), 19);
        if (ZSTD_isError(n)) {
            std::fprintf(stderr, "mw_splash_maker: %s\n", ZSTD_getErrorName(n));
            return 1;
        }
        packed.resize(n);
        file.frames.push_back(std::move(packed));
    }
    cairo_surface_destroy(s);
    auto written = file.write(argv[1]);
    if (!written) {
        std::fprintf(stderr, "mw_splash_maker: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}
