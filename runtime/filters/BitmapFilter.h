#pragma once
// A filter of a display object: an effect computed from the pixels the object draws (its
// content and children), such as a drop shadow or a glow. Filters are immutable values: to
// change one, set a new list on the object, which recomputes the result once.
//
// A filter works in the object's own coordinate units (a blur of 5 spreads 5 units of the
// object); when the object is drawn scaled, the filter scales with it.
#include "runtime/geom/Geometry.h"

#include <cstdint>
#include <memory>

namespace runtime::filters {

// How far a filter's result reaches beyond what it is given, per side.
struct FilterMargins {
    double left = 0, top = 0, right = 0, bottom = 0;
    FilterMargins& operator+=(const FilterMargins& o) {
        left += o.left;
        top += o.top;
        right += o.right;
        bottom += o.bottom;
        return *this;
    }
};

// Premultiplied ARGB32 pixels that a filter rewrites in place.
struct PixelView {
    uint8_t* data = nullptr;
    int width = 0, height = 0;
    int stride = 0; // bytes per row
    uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride)); }
};

class BitmapFilter {
public:
    virtual ~BitmapFilter() = default;
    // The reach of the result when the object is drawn through `linear` (a matrix without
    // translation), in the pixels it is drawn into.
    virtual FilterMargins margins(const geom::Matrix& linear) const = 0;
    // Replaces `image` (the object drawn through `linear`, with room for margins() around it)
    // by the filtered result.
    virtual void apply(PixelView image, const geom::Matrix& linear) const = 0;
};

using BitmapFilterPtr = std::shared_ptr<const BitmapFilter>;

} // namespace runtime::filters
