/*
 * Redraws an area fitted anew to the live particles of all emitters at each change, then announces
 * the new content bounds.
 */
#include "runtime/particles/LayerRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace runtime::particles {

std::shared_ptr<LayerRenderer> LayerRenderer::make() { return std::shared_ptr<LayerRenderer>(new LayerRenderer()); }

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
    // Without particles x1 stays below x0 and the area is empty. The extra 1 makes up for the
    // floored origin: centres 10.75 to 20.75 with reach 3 start at 7, and a width of 16 would end
    // at 23, short of 23.75.
    redraw(x1 >= x0 ? geom::Rect{std::floor(x0 - reach), std::floor(y0 - reach), std::ceil(x1 - x0 + 2 * reach) + 1,
                                 std::ceil(y1 - y0 + 2 * reach) + 1}
                    : geom::Rect{});
    contentBoundsChanged();
}

} // namespace runtime::particles
