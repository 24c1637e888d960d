#pragma once
// Owned Cairo and pixman objects: each handle releases its object with the library's own call
// when it goes, so no class keeps a raw handle with a release step of its own.
#include <cairo.h>
#include <pixman.h>

#include <memory>

namespace runtime::core {

// Calls `Release` on the object a unique_ptr gives up.
template <auto Release>
struct ReleaseWith {
    template <class T>
    void operator()(T* object) const noexcept {
        Release(object);
    }
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, ReleaseWith<&cairo_surface_destroy>>;
using ContextPtr = std::unique_ptr<cairo_t, ReleaseWith<&cairo_destroy>>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, ReleaseWith<&cairo_pattern_destroy>>;
using RegionPtr = std::unique_ptr<cairo_region_t, ReleaseWith<&cairo_region_destroy>>;
using PixmanImagePtr = std::unique_ptr<pixman_image_t, ReleaseWith<&pixman_image_unref>>;

} // namespace runtime::core
