#include "runtime/display/FilterCache.h"

namespace runtime::display {

bool FilterCache::serves(const geom::Matrix& m) const {
    return !stale_ && m.a == linear_.a && m.b == linear_.b && m.c == linear_.c && m.d == linear_.d;
}

void FilterCache::store(core::SurfacePtr surface, geom::Point origin, const geom::Matrix& linear) {
    surface_ = std::move(surface);
    origin_ = origin;
    linear_ = linear;
    stale_ = false;
    unfiltered_ = false;
}

void FilterCache::storeUnfiltered(const geom::Matrix& linear) {
    surface_.reset();
    linear_ = linear;
    stale_ = false;
    unfiltered_ = true;
}

} // namespace runtime::display
