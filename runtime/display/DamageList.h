#pragma once
// The parts of the stage to repaint in the next render: whole-pixel rectangles that never
// overlap, kept in a list whose room stays from frame to frame, so that gathering a frame's
// damage allocates nothing once the list has its working size. A rectangle that overlaps or
// touches one already listed joins it into their common bounding box; past a bound on their
// number every rectangle joins into one.
#include <cairo.h>

#include <cstddef>
#include <vector>

namespace runtime::display {

class DamageList {
public:
    // More rectangles than this are joined into their bounding box.
    static constexpr size_t MAX_RECTANGLES = 32;

    DamageList() { rects_.reserve(MAX_RECTANGLES + 1); }
    void add(const cairo_rectangle_int_t& r);
    void clear() { rects_.clear(); }
    bool empty() const { return rects_.empty(); }
    const std::vector<cairo_rectangle_int_t>& rectangles() const { return rects_; }
    // The bounding box of every rectangle (empty when there is none).
    cairo_rectangle_int_t extents() const;

private:
    std::vector<cairo_rectangle_int_t> rects_;
};

} // namespace runtime::display
