#include "runtime/display/Renderer.h"

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/FilteredRenderer.h"

namespace runtime::display {
namespace {
void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &c);
}
// Opacity of a container applies to its children together only when they may overlap.
bool needsGroup(const DisplayObject& o) {
    auto* c = dynamic_cast<const DisplayObjectContainer*>(&o);
    if (!c) return false;
    size_t parts = c->numChildren() + (o.contentBounds().isEmpty() ? 0 : 1);
    return parts > 1;
}
} // namespace

void Renderer::render(cairo_t* cr, const DisplayObject& root, const Matrix& device, const Rect& clip) {
    renderObject(cr, root, device * root.matrix(), clip, 1.0, device);
}

void Renderer::renderObject(cairo_t* cr, const DisplayObject& o, const Matrix& m, const Rect& clip, double alpha,
                            const Matrix& stageToDevice, bool asMask) {
    if (!o.visible() || (o.usedAsMask_ && !asMask)) return;
    double a = alpha * o.alpha();
    if (a <= 0) return;
    Rect bounds = m.apply(o.paintBounds());
    if (!bounds.intersects(clip)) return;
    // Filters and colour transforms draw through a kept picture of the object.
    if (!asMask && o.hasEffects()) {
        FilteredRenderer::render(cr, o, m, a, clip, stageToDevice);
        return;
    }

    const DisplayObject* mask = o.mask().get();
    bool group = mask || (a < 1 && needsGroup(o));
    double drawAlpha = group ? 1.0 : a;

    enterObject(cr, o, m);
    if (group) cairo_push_group(cr);
    o.renderContent(cr, drawAlpha);
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        for (auto& child : c->children()) renderObject(cr, *child, m * child->matrix(), clip, drawAlpha, stageToDevice);
    }
    if (group) {
        cairo_pattern_t* content = cairo_pop_group(cr);
        if (mask) {
            // The mask draws in its own place on the stage.
            cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
            Matrix mm = stageToDevice * mask->concatenatedMatrix();
            renderObject(cr, *mask, mm, clip, 1.0, stageToDevice, true);
            cairo_pattern_t* maskPattern = cairo_pop_group(cr);
            // Popped groups come back placed for the user space they were drawn in (this
            // object's), so they are used under that same matrix.
            cairo_set_source(cr, content);
            if (a < 1) {
                cairo_push_group(cr);
                cairo_set_source(cr, content);
                cairo_mask(cr, maskPattern);
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, a);
            } else {
                cairo_mask(cr, maskPattern);
            }
            cairo_pattern_destroy(maskPattern);
        } else {
            cairo_set_source(cr, content);
            cairo_paint_with_alpha(cr, a);
        }
        cairo_pattern_destroy(content);
    }
    cairo_restore(cr);
}

void Renderer::enterObject(cairo_t* cr, const DisplayObject& o, const Matrix& m) {
    cairo_save(cr);
    setMatrix(cr, m);
    if (o.clipRect()) {
        const Rect& r = *o.clipRect();
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_clip(cr);
    }
}

void Renderer::drawInto(cairo_surface_t* target, const DisplayObject& source, const Matrix& matrix, bool smoothing,
                        const Rect* clip) {
    (void)smoothing; // pictures choose their own filter; nearest unless they smooth
    cairo_t* cr = cairo_create(target);
    Rect full{0, 0, double(cairo_image_surface_get_width(target)), double(cairo_image_surface_get_height(target))};
    Rect c = clip ? full.intersected(*clip) : full;
    cairo_rectangle(cr, c.x, c.y, c.width, c.height);
    cairo_clip(cr);
    // The source's own transform is not applied: `matrix` maps its coordinates.
    Matrix stageToDevice = matrix * source.concatenatedMatrix().inverted();
    renderObject(cr, source, matrix, c, 1.0, stageToDevice);
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

} // namespace runtime::display
