#include "runtime/bitmap/ImageUtility.h"

#include <algorithm>
#include <cmath>

namespace runtime::bitmap {

namespace {

// Whole pixels of a size, fractions cut off; a hair below a whole number (a ratio computed in
// floating point) counts as that number.
int wholePixels(double v) { return std::isfinite(v) ? int(std::floor(v + 1e-9)) : 0; }

} // namespace

std::optional<ResizeStyle> ImageUtility::styleFromName(std::string_view name) {
    if (name == "constrainProportions") return ResizeStyle::ConstrainProportions;
    if (name == "center") return ResizeStyle::Center;
    if (name == "crop") return ResizeStyle::Crop;
    if (name == "stretch") return ResizeStyle::Stretch;
    return std::nullopt;
}

BitmapDataPtr ImageUtility::resize(const BitmapData* source, double width, double height, ResizeStyle style) {
    if (!source || source->width() <= 0 || source->height() <= 0) return nullptr;
    const double sw = source->width(), sh = source->height();
    const double rx = width / sw, ry = height / sh;
    double sx = rx, sy = ry;
    int outW = wholePixels(width), outH = wholePixels(height);
    switch (style) {
    case ResizeStyle::ConstrainProportions:
        sx = sy = std::min(rx, ry);
        outW = wholePixels(sw * sx);
        outH = wholePixels(sh * sy);
        break;
    case ResizeStyle::Center: sx = sy = std::min(rx, ry); break;
    case ResizeStyle::Crop: sx = sy = std::max(rx, ry); break;
    case ResizeStyle::Stretch: break;
    }
    if (outW <= 0 || outH <= 0 || !(sx > 0) || !(sy > 0)) return nullptr;
    auto out = std::make_shared<BitmapData>(outW, outH, true, 0x00000000);
    cairo_t* cr = cairo_create(out->surface());
    // Centred in the output (ConstrainProportions fills it exactly, Stretch too).
    cairo_translate(cr, (outW - sw * sx) / 2, (outH - sh * sy) / 2);
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, source->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Edge pixels are repeated outward so that the smoothed rim does not fade to transparent.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, sw, sh);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(out->surface());
    return out;
}

BitmapDataPtr ImageUtility::crop(const BitmapData& source, const geom::Rect& area) {
    const int w = wholePixels(area.width), h = wholePixels(area.height);
    if (w <= 0 || h <= 0) return nullptr;
    auto out = std::make_shared<BitmapData>(w, h, true, 0x00000000);
    out->copyPixels(source, {std::floor(area.x), std::floor(area.y), double(w), double(h)}, {0, 0});
    return out;
}

} // namespace runtime::bitmap
