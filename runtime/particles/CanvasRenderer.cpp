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
      canvas_(std::make_unique<bitmap::BitmapData>(int(area_.width), int(area_.height), true, 0x00000000)) {}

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
    cairo_save(cr);
    cairo_set_source_surface(cr, canvas_->surface(), area_.x, area_.y);
    cairo_rectangle(cr, area_.x, area_.y, area_.width, area_.height);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

} // namespace runtime::particles
