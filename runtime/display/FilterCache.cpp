/*
 * Owns one finished picture and remembers the matrix it was made for, so that a drawing can reuse
 * it until it is marked stale.
 */
#include "runtime/display/FilterCache.h"

namespace runtime::display {

FilterCache::~FilterCache() { release(); }

void FilterCache::release() {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
}

// Translation is left out, so a moved object still matches; scale and rotation must be exactly
// equal.
bool FilterCache::serves(const geom::Matrix& m) const {
    return !stale_ && m.a == linear_.a && m.b == linear_.b && m.c == linear_.c && m.d == linear_.d;
}

// Frees the previous picture first, so the one already held must not be passed in again.
void FilterCache::store(cairo_surface_t* surface, geom::Point origin, const geom::Matrix& linear) {
    release();
    surface_ = surface;
    origin_ = origin;
    linear_ = linear;
    stale_ = false;
    unfiltered_ = false;
}

// Also counts as a valid result, which spares measuring the object again at each drawing.
void FilterCache::storeUnfiltered(const geom::Matrix& linear) {
    release();
    linear_ = linear;
    stale_ = false;
    unfiltered_ = true;
}

} // namespace runtime::display
