// The picture blend that stands in for Cairo's: pixel for pixel what cairo_paint_with_alpha
// draws, at opacities across the range (those Cairo rounds to nothing or to opaque included),
// on the stage's kind of surface and inside a group, under a whole-pixel clip; and it declines
// the cases that are not plain (scaled, placed between pixels, a clip between pixels or turned),
// drawing nothing.
#include "runtime/display/DirectOver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using runtime::display::DirectOver;

namespace {

using SurfaceHandle = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextHandle = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// A w by h ARGB32 surface of random premultiplied pixels, a quarter of them clear.
SurfaceHandle randomSurface(int w, int h, std::mt19937& random) {
    SurfaceHandle s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint32_t a = random() % 4 == 0 ? 0 : (random() % 3 == 0 ? 255 : random() % 256);
            auto c = [&] { return a ? uint32_t(random() % (a + 1)) : 0u; };
            const uint32_t p = (a << 24) | (c() << 16) | (c() << 8) | c();
            std::memcpy(data + size_t(y) * size_t(stride) + size_t(x) * 4, &p, 4);
        }
    cairo_surface_mark_dirty(s.get());
    return s;
}

SurfaceHandle copyOf(cairo_surface_t* s) {
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    SurfaceHandle c(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
    ContextHandle cr(cairo_create(c.get()), cairo_destroy);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), s, 0, 0);
    cairo_paint(cr.get());
    cairo_surface_flush(c.get());
    return c;
}

bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int h = cairo_image_surface_get_height(a), w = cairo_image_surface_get_width(a);
    for (int y = 0; y < h; y++)
        if (std::memcmp(cairo_image_surface_get_data(a) + size_t(y) * size_t(cairo_image_surface_get_stride(a)),
                        cairo_image_surface_get_data(b) + size_t(y) * size_t(cairo_image_surface_get_stride(b)),
                        size_t(w) * 4) != 0)
            return false;
    return true;
}

// Draws the picture at (7, 5) through a whole-pixel clip, by Cairo or by DirectOver, straight
// onto the target or inside a group placed where the clip is.
void draw(cairo_surface_t* target, cairo_surface_t* picture, double alpha, bool direct, bool inGroup) {
    ContextHandle cr(cairo_create(target), cairo_destroy);
    cairo_translate(cr.get(), 3, 2);
    cairo_rectangle(cr.get(), 1, 1, 30, 17);
    cairo_clip(cr.get());
    if (inGroup) cairo_push_group(cr.get());
    if (direct) {
        ASSERT_TRUE(DirectOver::paint(cr.get(), picture, 4, 3, alpha));
    } else {
        cairo_set_source_surface(cr.get(), picture, 4, 3);
        cairo_paint_with_alpha(cr.get(), alpha);
    }
    if (inGroup) {
        cairo_pop_group_to_source(cr.get());
        cairo_paint(cr.get());
    }
}

} // namespace

TEST(DirectOverTest, DrawsWhatCairoDrawsAtEveryOpacity) {
    std::mt19937 random(11);
    for (bool inGroup : {false, true})
        for (double alpha : {1.0, 0.9965, 0.99, 0.75, 0.5, 0.3137, 0.1, 0.004, 0.0038, 0.0}) {
            auto picture = randomSurface(29, 13, random);
            auto byCairo = randomSurface(48, 32, random);
            auto byUs = copyOf(byCairo.get());
            draw(byCairo.get(), picture.get(), alpha, false, inGroup);
            draw(byUs.get(), picture.get(), alpha, true, inGroup);
            EXPECT_TRUE(samePixels(byCairo.get(), byUs.get())) << "alpha " << alpha << (inGroup ? " in a group" : "");
        }
}

TEST(DirectOverTest, DeclinesWhatIsNotPlainAndThenDrawsNothing) {
    std::mt19937 random(5);
    auto picture = randomSurface(8, 8, random);
    struct Case {
        const char* name;
        void (*arrange)(cairo_t*);
        double x;
    } cases[] = {
        {"scaled", [](cairo_t* cr) { cairo_scale(cr, 2, 2); }, 0},
        {"between pixels", [](cairo_t*) {}, 0.5},
        {"a clip between pixels",
         [](cairo_t* cr) {
             cairo_rectangle(cr, 0.5, 0, 10, 10);
             cairo_clip(cr);
         },
         0},
        {"a turned clip",
         [](cairo_t* cr) {
             cairo_rotate(cr, 0.3);
             cairo_rectangle(cr, 2, -4, 12, 12);
             cairo_clip(cr);
             cairo_identity_matrix(cr);
         },
         0},
        {"another operator", [](cairo_t* cr) { cairo_set_operator(cr, CAIRO_OPERATOR_ADD); }, 0},
    };
    for (const Case& c : cases) {
        auto target = randomSurface(16, 16, random);
        auto before = copyOf(target.get());
        ContextHandle cr(cairo_create(target.get()), cairo_destroy);
        c.arrange(cr.get());
        EXPECT_FALSE(DirectOver::paint(cr.get(), picture.get(), c.x, 0, 1.0)) << c.name;
        EXPECT_TRUE(samePixels(target.get(), before.get())) << c.name;
    }
}
