#include "runtime/display/DamageList.h"

#include <algorithm>

namespace runtime::display {

namespace {
// Whether a and b overlap or share an edge.
bool meet(const cairo_rectangle_int_t& a, const cairo_rectangle_int_t& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}
cairo_rectangle_int_t united(const cairo_rectangle_int_t& a, const cairo_rectangle_int_t& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}
} // namespace

void DamageList::add(const cairo_rectangle_int_t& r) {
    if (r.width <= 0 || r.height <= 0) return;
    cairo_rectangle_int_t joined = r;
    // A grown rectangle may meet others it did not meet before: look again until none does.
    for (size_t i = 0; i < rects_.size();) {
        if (!meet(joined, rects_[i])) {
            ++i;
            continue;
        }
        joined = united(joined, rects_[i]);
        rects_[i] = rects_.back();
        rects_.pop_back();
        i = 0;
    }
    rects_.push_back(joined);
    if (rects_.size() > MAX_RECTANGLES) {
        const cairo_rectangle_int_t all = extents();
        rects_.clear();
        rects_.push_back(all);
    }
}

cairo_rectangle_int_t DamageList::extents() const {
    if (rects_.empty()) return {0, 0, 0, 0};
    cairo_rectangle_int_t e = rects_.front();
    for (const auto& r : rects_) e = united(e, r);
    return e;
}

} // namespace runtime::display
