#include "runtime/display/Bitmap.h"

#include "runtime/display/DirectOver.h"

#include <cmath>

namespace runtime::display {

namespace {
// The largest area a picture is blended over by our own loop (see DirectOver).
constexpr long DIRECT_PIXELS = 256 * 256;
} // namespace

Bitmap::Bitmap(bitmap::BitmapDataPtr data, bool smoothing) : smoothing_(smoothing) { setBitmapData(std::move(data)); }

Bitmap::~Bitmap() {
    if (data_) data_->removeChangeListener(listener_);
}

void Bitmap::setBitmapData(bitmap::BitmapDataPtr data) {
    if (data == data_) return;
    invalidate();
    if (data_) data_->removeChangeListener(listener_);
    data_ = std::move(data);
    if (data_)
        listener_ = data_->addChangeListener([this](const Rect& area) {
            const Rect whole = data_->rect();
            if (area.x <= whole.x && area.y <= whole.y && area.right() >= whole.right() &&
                area.bottom() >= whole.bottom())
                invalidate();
            else
                invalidateContent(area);
        });
    contentBoundsChanged();
}

void Bitmap::setSmoothing(bool v) {
    if (v == smoothing_) return;
    invalidate();
    smoothing_ = v;
}

Rect Bitmap::contentBounds() const {
    if (!data_) return {};
    return data_->rect();
}

Rect Bitmap::opaqueContentBounds() const {
    if (!data_ || data_->transparent() || !data_->surface() || data_->width() < 3 || data_->height() < 3) return {};
    // One pixel in from each side: a smoothed, enlarged picture blends its edge samples with
    // what lies outside it.
    return {1, 1, double(data_->width() - 2), double(data_->height() - 2)};
}

void Bitmap::renderContent(cairo_t* cr, double alpha) const {
    if (!data_ || !data_->surface()) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    bool plain = m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0;
    // An opaque picture on whole pixels, unscaled, covers exactly its pixels with opaque ones:
    // copying gives what blending would, at about half the cost. (Elsewhere edge samples fall
    // outside the picture and must blend.)
    bool cover = alpha >= 1 && plain && !data_->transparent() && m.x0 == std::floor(m.x0) && m.y0 == std::floor(m.y0);
    // Small areas are blended by our own loop where that is the same as Cairo's: it allocates
    // nothing, and Cairo's set-up per composite would cost more than the pixels.
    if (!cover && plain && DirectOver::paint(cr, data_->surface(), 0, 0, alpha, DIRECT_PIXELS)) return;
    cairo_set_source_surface(cr, data_->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing_ && !plain ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, data_->width(), data_->height());
    if (alpha >= 1) {
        if (cover) cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_fill(cr);
        if (cover) cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else {
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
}

} // namespace runtime::display
