/*
 * Projects a tree of 3D planes to flat quadrilaterals and draws them as one picture. A walk from
 * the root multiplies the matrices down the tree and hands each visible plane's homography to a
 * callback; the bounds and the drawing both rest on that walk. Drawing happens in device pixels in
 * a scratch surface, which Cairo then paints in a single step. Setters call invalidate() before
 * they change state and contentBoundsChanged() after it.
 */
#include "runtime/display/Layer3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace runtime::display {
namespace {
// The order runs round the rectangle from its origin, and the blit is handed the corners in this
// order.
void corners(const Plane3D::Content& c, const geom::Homography& h, geom::Point out[4]) {
    out[0] = h.apply({0, 0});
    out[1] = h.apply({c.width, 0});
    out[2] = h.apply({c.width, c.height});
    out[3] = h.apply({0, c.height});
}
} // namespace

Layer3D::Layer3D(PerspectiveProjection projection) : projection_(projection) {}

Layer3D::~Layer3D() {
    // The root is shared and may outlive the layer, so its plain pointer back must be cleared.
    if (root_) root_->layer_ = nullptr;
}

void Layer3D::setProjection(const PerspectiveProjection& p) {
    if (p == projection_) return;
    invalidate();
    projection_ = p;
    contentBoundsChanged();
}

void Layer3D::setRoot(std::shared_ptr<Plane3D> root) {
    if (root == root_) return;
    invalidate();
    if (root_) root_->layer_ = nullptr;
    if (root) {
        // A plane hangs in one place only, so it first leaves its parent or its former layer. That
        // layer's setRoot(nullptr) also clears layer_, which is why layer_ is set to this one
        // afterwards.
        if (root->parent_) root->parent_->removeChild(root.get());
        if (root->layer_) root->layer_->setRoot(nullptr);
        root->layer_ = this;
    }
    root_ = std::move(root);
    contentBoundsChanged();
}

template <typename Fn>
void Layer3D::visit(const Plane3D& p, const geom::Matrix3D& parent, Fn& fn) const {
    geom::Matrix3D m = parent * p.matrix();
    const Plane3D::Content& c = p.content_;
    if (c.picture && c.picture->surface() && c.width > 0 && c.height > 0) {
        geom::Homography h = projection_.planeToScreen(m);
        // A plane reaching behind the viewer is not shown (transitions never turn one so far).
        double minWeight = projection_.focalLength() * 1e-3;
        // The weight is the divisor of the projection and varies linearly over the plane, so four
        // corners above the limit prove the whole rectangle is. With a focal length of 500 the
        // limit is 0.5.
        if (h.weight({0, 0}) > minWeight && h.weight({c.width, 0}) > minWeight &&
            h.weight({c.width, c.height}) > minWeight && h.weight({0, c.height}) > minWeight)
            fn(p, h);
    }
    // Children come after their parent and so are drawn over it. They are visited even if the
    // parent has no picture or was left out.
    for (auto& child : p.children_) visit(*child, m, fn);
}

template <typename Fn>
void Layer3D::forEachQuad(Fn&& fn) const {
    if (root_) visit(*root_, geom::Matrix3D{}, fn);
}

Rect Layer3D::contentBounds() const {
    Rect r;
    forEachQuad([&](const Plane3D& p, const geom::Homography& h) {
        geom::Point q[4];
        // Straight edges stay straight in projection, so the four corners are enough to bound the
        // plane.
        corners(p.content_, h, q);
        double l = q[0].x, t = q[0].y, rr = q[0].x, b = q[0].y;
        for (auto& c : q) {
            l = std::min(l, c.x), t = std::min(t, c.y);
            rr = std::max(rr, c.x), b = std::max(b, c.y);
        }
        r = r.united({l, t, rr - l, b - t});
    });
    return r;
}

cairo_surface_t* Layer3D::scratch(int width, int height) const {
    cairo_surface_t* s = scratch_.get();
    if (s && cairo_image_surface_get_width(s) >= width && cairo_image_surface_get_height(s) >= height) return s;
    // Each side only grows: a 300 by 100 surface asked for 100 by 200 becomes 300 by 200. The
    // result can thus be larger than asked for and still hold old pixels.
    int w = std::max(width, s ? cairo_image_surface_get_width(s) : 0);
    int h = std::max(height, s ? cairo_image_surface_get_height(s) : 0);
    scratch_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    return scratch_.get();
}

void Layer3D::renderContent(cairo_t* cr, double alpha) const {
    if (!root_) return;
    cairo_matrix_t cm;
    cairo_get_matrix(cr, &cm);
    geom::Homography toDevice = geom::Homography::fromAffine({cm.xx, cm.yx, cm.xy, cm.yy, cm.x0, cm.y0});

    cairo_save(cr);
    // From here on coordinates are device pixels, so the clip extents come out in the same units
    // as the projected bounds.
    cairo_identity_matrix(cr);
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    Rect device = geom::Matrix{cm.xx, cm.yx, cm.xy, cm.yy, cm.x0, cm.y0}.apply(contentBounds());
    Rect area = device.intersected({cx0, cy0, cx1 - cx0, cy1 - cy0});
    if (area.isEmpty()) {
        cairo_restore(cr);
        return;
    }
    // Rounded outwards to whole pixels: an area from 10.3 to 20.2 takes pixels 10 up to, but not
    // including, 21.
    bitmap::ProjectiveBlit::Box box{int(std::floor(area.x)), int(std::floor(area.y)), int(std::ceil(area.right())),
                                    int(std::ceil(area.bottom()))};
    int bw = box.x1 - box.x0, bh = box.y1 - box.y0;
    cairo_surface_t* s = scratch(bw, bh);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_restore(cr);
        return;
    }
    // Cairo has to finish its own drawing before the pixels are touched directly, and is told of
    // the change by the mark_dirty call below.
    cairo_surface_flush(s);
    int stride = cairo_image_surface_get_stride(s) / 4;
    auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    // Clears just the part used now, as the scratch still holds the previous drawing.
    for (int y = 0; y < bh; y++) std::memset(pixels + std::ptrdiff_t(y) * stride, 0, size_t(bw) * 4);

    bitmap::ProjectiveBlit::Target target{pixels, stride, box.x0, box.y0};
    forEachQuad([&](const Plane3D& p, const geom::Homography& h) {
        const Plane3D::Content& c = p.content_;
        geom::Homography planeToDevice = toDevice * h, deviceToPlane;
        if (!planeToDevice.inverted(deviceToPlane)) return; // seen edge-on
        geom::Point q[4];
        corners(c, planeToDevice, q);
        cairo_surface_t* ps = c.picture->surface();
        cairo_surface_flush(ps);
        Rect used = c.toPicture.apply(Rect{0, 0, c.width, c.height});
        bitmap::ProjectiveBlit::Source src;
        src.pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(ps));
        src.stride = cairo_image_surface_get_stride(ps) / 4;
        // The slack absorbs rounding error: an edge computed as 2.9999999999 starts at pixel 3,
        // not 2. The limits are then held inside the picture.
        src.x0 = std::max(0, int(std::floor(used.x + 1e-9)));
        src.y0 = std::max(0, int(std::floor(used.y + 1e-9)));
        src.x1 = std::min(c.picture->width(), int(std::ceil(used.right() - 1e-9)));
        src.y1 = std::min(c.picture->height(), int(std::ceil(used.bottom() - 1e-9)));
        src.smooth = c.smoothing;
        // The combined homography leads backwards, from device pixel to plane to picture pixel.
        bitmap::ProjectiveBlit::draw(target, box, q, geom::Homography::fromAffine(c.toPicture) * deviceToPlane, src);
    });
    cairo_surface_mark_dirty_rectangle(s, 0, 0, bw, bh);

    cairo_set_source_surface(cr, s, box.x0, box.y0);
    // The scratch lands on whole pixels at its own size, so nearest sampling copies it unchanged.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, box.x0, box.y0, bw, bh);
    if (alpha >= 1) {
        cairo_fill(cr);
    } else {
        // The fade applies to the finished picture, so overlapping planes do not show through one
        // another.
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

} // namespace runtime::display
