#include "runtime/particles/LayerRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace runtime::particles {

std::shared_ptr<LayerRenderer> LayerRenderer::make() {
    std::shared_ptr<LayerRenderer> r(new LayerRenderer());
    return r;
}

void LayerRenderer::particlesChanged() {
    // What the particles cover: their centres widened by the largest mask.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const EmitterPtr& e : emitters())
        for (const Particle& p : e->particles()) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    const double reach = largestReach();
    bounds_ = x1 >= x0 ? geom::Rect{std::floor(x0 - reach), std::floor(y0 - reach), std::ceil(x1 - x0 + 2 * reach) + 1,
                                    std::ceil(y1 - y0 + 2 * reach) + 1}
                       : geom::Rect{};
    contentBoundsChanged();
}

void LayerRenderer::renderContent(cairo_t* cr, double alpha) const {
    cairo_surface_t* target = cairo_get_group_target(cr);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const bool plain = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
                       cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32 && m.xx == 1 && m.yy == 1 &&
                       m.xy == 0 && m.yx == 0 && m.x0 == std::round(m.x0) && m.y0 == std::round(m.y0);
    if (!plain) {
        paintAll(cr, alpha);
        return;
    }
    // Straight into the pixels: user space is the target's pixel grid moved by whole pixels.
    double ox = 0, oy = 0;
    cairo_surface_get_device_offset(target, &ox, &oy);
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    const int dx = int(m.x0 + ox), dy = int(m.y0 + oy);
    PixelClip clip{std::max(0, int(std::floor(cx0)) + dx), std::max(0, int(std::floor(cy0)) + dy),
                   std::min(cairo_image_surface_get_width(target), int(std::ceil(cx1)) + dx),
                   std::min(cairo_image_surface_get_height(target), int(std::ceil(cy1)) + dy)};
    if (clip.x1 <= clip.x0 || clip.y1 <= clip.y0) return;
    cairo_surface_flush(target);
    blendAll(cairo_image_surface_get_data(target), cairo_image_surface_get_stride(target), clip, dx, dy, alpha);
    cairo_surface_mark_dirty_rectangle(target, clip.x0 - int(ox), clip.y0 - int(oy), clip.x1 - clip.x0, clip.y1 - clip.y0);
}

} // namespace runtime::particles
