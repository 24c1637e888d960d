#include "runtime/particles/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace runtime::particles {

std::shared_ptr<CanvasRenderer> CanvasRenderer::make(const geom::Rect& canvas) {
    return std::shared_ptr<CanvasRenderer>(new CanvasRenderer(canvas));
}

CanvasRenderer::CanvasRenderer(const geom::Rect& canvas)
    : area_{std::floor(canvas.x), std::floor(canvas.y), std::max(1.0, std::floor(canvas.width)),
            std::max(1.0, std::floor(canvas.height))},
      canvas_(std::make_unique<bitmap::BitmapData>(int(area_.width), int(area_.height), true, 0x00000000)),
      pattern_(cairo_pattern_create_for_surface(canvas_->surface())) {
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, -area_.x, -area_.y);
    cairo_pattern_set_matrix(pattern_, &m);
}

CanvasRenderer::~CanvasRenderer() { cairo_pattern_destroy(pattern_); }

void CanvasRenderer::particlesChanged() {
    cairo_surface_t* s = canvas_->surface();
    cairo_surface_flush(s);
    uint8_t* pixels = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::memset(pixels, 0, size_t(stride) * size_t(canvas_->height()));
    blendAll(pixels, stride, {0, 0, canvas_->width(), canvas_->height()}, -int(area_.x), -int(area_.y), 1.0);
    cairo_surface_mark_dirty(s);
}

void CanvasRenderer::renderContent(cairo_t* cr, double alpha) const {
    // The kept pattern: setting it as the source allocates nothing.
    cairo_set_source(cr, pattern_);
    cairo_rectangle(cr, area_.x, area_.y, area_.width, area_.height);
    if (alpha >= 1) {
        cairo_fill(cr);
        return;
    }
    cairo_save(cr);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

} // namespace runtime::particles
