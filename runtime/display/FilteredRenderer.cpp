/*
 * Draws an object through a kept picture that already has its filters and colour transform
 * applied. Rendering first makes sure the cache fits the current scale and rotation, building it
 * anew if not, then places the picture on whole device pixels. Opacity and the mask are left out
 * of the picture and applied at this last step, so changing them does not force a rebuild of the
 * object's own cache. Objects too large for a picture are drawn directly, without their effects.
 */
#include "runtime/display/FilteredRenderer.h"

#include "runtime/display/DirectOver.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/FilterCache.h"
#include "runtime/display/Renderer.h"

#include <cmath>

namespace runtime::display {

using geom::Matrix;
using geom::Rect;

// Counts every build, including those that end with an empty or an unfiltered result.
uint64_t FilteredRenderer::builds_ = 0;

namespace {
Matrix linearPart(const Matrix& m) { return {m.a, m.b, m.c, m.d, 0, 0}; }
} // namespace

// Draws at full opacity whatever the object's own is, because the caller fades the finished result
// as a whole.
void FilteredRenderer::drawContent(cairo_t* cr, const DisplayObject& o, const Matrix& m, const Rect& clip,
                                   const Matrix& stageToDevice) {
    display::Renderer::enterObject(cr, o, m);
    o.renderContent(cr, 1.0);
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (auto& child : c->children())
            Renderer::renderObject(cr, *child, m * child->matrix(), clip, 1.0, stageToDevice);
    // Pairs with the state saved by enterObject.
    cairo_restore(cr);
}

void FilteredRenderer::build(const DisplayObject& o, const Matrix& m, const Matrix& stageToDevice) {
    FilterCache& cache = *o.filterCache_;
    const Matrix linear = linearPart(m);
    builds_++;
    Rect inner = linear.apply(o.unfilteredPaintBounds());
    // Storing a null surface still makes the cache valid, so an empty object is not rebuilt at
    // each drawing.
    if (inner.isEmpty()) {
        cache.store(nullptr, {}, linear);
        return;
    }
    filters::FilterMargins reach;
    for (auto& f : o.filters()) reach += f->margins(linear);
    // Rounded outwards to whole pixels so no edge is cut: a left edge at 2.5 with a reach of 4
    // gives -1.5, so -2; a right edge at 10.2 gives 14.2, so 15, and the picture is 17 wide.
    double x0 = std::floor(inner.x - reach.left), y0 = std::floor(inner.y - reach.top);
    double x1 = std::ceil(inner.right() + reach.right), y1 = std::ceil(inner.bottom() + reach.bottom);
    double w = x1 - x0, h = y1 - y0;
    // The comparisons are negated so that a size that is no number also ends up here instead of
    // being cast to int.
    if (!(w * h <= MAX_PIXELS) || !(w >= 1) || !(h >= 1)) {
        cache.storeUnfiltered(linear);
        return;
    }
    core::SurfacePtr owned(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h)));
    cairo_surface_t* surface = owned.get();
    core::ContextPtr context(cairo_create(surface));
    cairo_t* cr = context.get();
    // Shifts the outward-rounded corner to pixel (0, 0); the cache keeps that corner as its origin
    // to undo the shift when placing.
    Matrix toSurface = Matrix::translation(-x0, -y0) * linear;
    // Masks of the children draw in their places on the stage: stage -> device -> object -> picture.
    Matrix stageToSurface = toSurface * m.inverted() * stageToDevice;
    drawContent(cr, o, toSurface, Rect{0, 0, w, h}, stageToSurface);
    context.reset();
    // Cairo requires a flush before its pixels are touched directly, and the mark_dirty below
    // before it uses them again.
    cairo_surface_flush(surface);
    filters::PixelView view{cairo_image_surface_get_data(surface), int(w), int(h),
                            cairo_image_surface_get_stride(surface)};
    // In list order, each filter working on the result of the one before; the colour transform
    // comes last and so tints shadows and glows too.
    for (auto& f : o.filters()) f->apply(view, linear);
    o.colorTransform().applyTo(view.data, view.width, view.height, view.stride);
    cairo_surface_mark_dirty(surface);
    cache.store(std::move(owned), {x0, y0}, linear);
}

void FilteredRenderer::paint(cairo_t* cr, const DisplayObject& o, cairo_pattern_t* source, double alpha,
                             const Rect& clip, const Matrix& stageToDevice) {
    const DisplayObject* mask = o.mask().get();
    if (!mask) {
        cairo_set_source(cr, source);
        cairo_paint_with_alpha(cr, alpha);
        return;
    }
    // The mask draws in its own place on the stage.
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    Renderer::renderObject(cr, *mask, stageToDevice * mask->concatenatedMatrix(), clip, 1.0, stageToDevice, true);
    cairo_pattern_t* maskPattern = cairo_pop_group(cr);
    if (alpha < 1) {
        // cairo_mask takes no opacity, so the masked picture is put together in a group first and
        // then faded in one go.
        cairo_push_group(cr);
        cairo_set_source(cr, source);
        cairo_mask(cr, maskPattern);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    } else {
        cairo_set_source(cr, source);
        cairo_mask(cr, maskPattern);
    }
    // The popped group belongs to this function, and the context holds its own reference while it
    // needs one.
    cairo_pattern_destroy(maskPattern);
}

void FilteredRenderer::render(cairo_t* cr, const DisplayObject& o, const Matrix& m, double alpha, const Rect& clip,
                              const Matrix& stageToDevice) {
    if (!o.filterCache_) o.filterCache_ = std::make_unique<FilterCache>();
    // The picture depends on scale and rotation only, so an object that merely moved skips this.
    if (!o.filterCache_->serves(linearPart(m))) build(o, m, stageToDevice);
    FilterCache& cache = *o.filterCache_;
    cairo_save(cr);
    if (cache.unfiltered()) {
        // Too large for a picture: the object draws plainly.
        cairo_push_group(cr);
        // Drawn into a group so that overlapping children fade as one picture instead of showing
        // through each other.
        drawContent(cr, o, m, clip, stageToDevice);
        cairo_pattern_t* content = cairo_pop_group(cr);
        paint(cr, o, content, alpha, clip, stageToDevice);
        cairo_pattern_destroy(content);
    } else if (cache.surface()) {
        // The picture is already scaled and rotated for the device, so the context's matrix must
        // not act on it again.
        cairo_identity_matrix(cr);
        // Whole-pixel placement keeps the picture sharp and allows the direct blend: tx 10.4 with
        // an origin of -2 lands at 8.
        const double x = std::round(m.tx) + cache.origin().x, y = std::round(m.ty) + cache.origin().y;
        // Blended by our own loop where that is the same as Cairo's (it allocates nothing).
        if (!o.mask() && DirectOver::paint(cr, cache.surface(), x, y, alpha)) {
            cairo_restore(cr);
            return;
        }
        cairo_pattern_t* picture = cairo_pattern_create_for_surface(cache.surface());
        cairo_matrix_t place;
        // A pattern matrix maps from user space to the picture, hence the negative offsets.
        cairo_matrix_init_translate(&place, -x, -y);
        cairo_pattern_set_matrix(picture, &place);
        cairo_pattern_set_filter(picture, CAIRO_FILTER_NEAREST);
        paint(cr, o, picture, alpha, clip, stageToDevice);
        cairo_pattern_destroy(picture);
    }
    cairo_restore(cr);
}

} // namespace runtime::display
