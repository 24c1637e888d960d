/*
 * Compares two pictures of equal size pixel by pixel, grows a bounding box around the differences
 * and cuts that box, with a margin, out of the changed picture.
 */
#include "PatchExtractor.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace games::marshwell::generator {

// Compares the four bytes of the pixels, alpha included: 0xff102030 against 0xff104030 gives 32.
int PatchExtractor::channelDistance(uint32_t a, uint32_t b) {
    int best = 0;
    for (int shift = 0; shift < 32; shift += 8)
        best = std::max(best, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    return best;
}

std::optional<Patch> PatchExtractor::extract(const Surface& base, const Surface& changed) {
    const int w = base.width(), h = base.height();
    if (changed.width() != w || changed.height() != h) throw std::invalid_argument("pictures of different sizes");
    // Cairo requires a flush before the pixel memory is read directly, so that pending drawing has
    // reached it.
    cairo_surface_flush(base.get());
    cairo_surface_flush(changed.get());
    const unsigned char* a = cairo_image_surface_get_data(base.get());
    const unsigned char* b = cairo_image_surface_get_data(changed.get());
    const int sa = cairo_image_surface_get_stride(base.get()), sb = cairo_image_surface_get_stride(changed.get());
    // The box starts inside out, so the first difference sets all four sides; x1 stays -1 if there
    // is none.
    int x0 = w, y0 = h, x1 = -1, y1 = -1, visible = 0;
    for (int y = 0; y < h; ++y) {
        const auto* ra = reinterpret_cast<const uint32_t*>(a + y * sa);
        const auto* rb = reinterpret_cast<const uint32_t*>(b + y * sb);
        for (int x = 0; x < w; ++x) {
            if (ra[x] == rb[x]) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
            if (channelDistance(ra[x], rb[x]) >= VISIBLE_STEP) ++visible;
        }
    }
    if (x1 < 0) return std::nullopt;
    PatchRect r;
    r.x = std::max(0, x0 - MARGIN);
    r.y = std::max(0, y0 - MARGIN);
    // The right edge is exclusive and clamped: a change at x 1 alone gives x 0 and width 5.
    r.w = std::min(w, x1 + 1 + MARGIN) - r.x;
    r.h = std::min(h, y1 + 1 + MARGIN) - r.y;
    return Patch{r, changed.crop(r.x, r.y, r.w, r.h), visible};
}

} // namespace games::marshwell::generator
