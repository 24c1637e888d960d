#pragma once
// A display object that shows a tree of planes turned in 3D (Plane3D) under a perspective
// projection in its own coordinates. It is the one place where 3D meets the flat display tree:
// nothing else in the tree is 3D.
#include "runtime/bitmap/ProjectiveBlit.h"
#include "runtime/core/OwnedHandles.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/PerspectiveProjection.h"
#include "runtime/display/Plane3D.h"

#include <memory>

namespace runtime::display {

class Layer3D : public DisplayObject {
public:
    explicit Layer3D(PerspectiveProjection projection);
    ~Layer3D() override;

    const PerspectiveProjection& projection() const { return projection_; }
    void setProjection(const PerspectiveProjection& p);

    // The topmost plane shown (null: nothing). A plane shown by another layer moves here.
    const std::shared_ptr<Plane3D>& root() const { return root_; }
    void setRoot(std::shared_ptr<Plane3D> root);

    // Bounds of every plane as projected, in own coordinates.
    Rect contentBounds() const override;
    void renderContent(cairo_t* cr, double alpha) const override;

private:
    // Calls fn(plane, planeToLocal) for every plane with a picture that lies wholly in front of
    // the viewer, in drawing order.
    template <typename Fn>
    void forEachQuad(Fn&& fn) const;
    template <typename Fn>
    void visit(const Plane3D& p, const geom::Matrix3D& parent, Fn& fn) const;
    // Scratch pixels that planes are drawn into before the result goes through Cairo (which
    // applies the clip, masks and opacity); grown when needed, never per frame.
    cairo_surface_t* scratch(int width, int height) const;

    PerspectiveProjection projection_;
    std::shared_ptr<Plane3D> root_;
    mutable core::SurfacePtr scratch_;
};

} // namespace runtime::display
