#pragma once
// The kept result of a filtered display object: the object drawn once with its filters and
// colour transform, at the scale and rotation it is shown with. It is drawn again only when the
// object's content changes (it is then marked stale) or its scale or rotation changes; moving
// or fading the object only places the kept picture elsewhere or paints it fainter.
#include "runtime/geom/Geometry.h"

#include <cairo.h>

namespace runtime::display {

class FilterCache {
public:
    FilterCache() = default;
    ~FilterCache();
    FilterCache(const FilterCache&) = delete;
    FilterCache& operator=(const FilterCache&) = delete;

    // Whether the kept result serves a drawing through `linear`.
    bool serves(const geom::Matrix& linear) const;
    void markStale() { stale_ = true; }
    bool stale() const { return stale_; }

    // Takes over `surface` (null: the object draws nothing) placed at `origin` from the object's
    // drawn origin, made for `linear`.
    void store(cairo_surface_t* surface, geom::Point origin, const geom::Matrix& linear);
    // Nothing kept: the object is too large to filter and draws without its effects.
    void storeUnfiltered(const geom::Matrix& linear);

    cairo_surface_t* surface() const { return surface_; }
    geom::Point origin() const { return origin_; }
    bool unfiltered() const { return unfiltered_; }

private:
    void release();

    cairo_surface_t* surface_ = nullptr;
    geom::Point origin_;
    geom::Matrix linear_;
    bool stale_ = true;
    bool unfiltered_ = false;
};

} // namespace runtime::display
