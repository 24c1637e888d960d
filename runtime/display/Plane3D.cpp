/*
 * Keeps a tree of planes and warns the Layer3D that shows it around each edit. Field, content and
 * child edits call willChange, write, then call changed; both calls climb the parent_ links to the
 * root, whose layer_ names the layer, and do nothing when it is null.
 */
#include "runtime/display/Plane3D.h"

#include "runtime/display/Layer3D.h"

#include <algorithm>
#include <stdexcept>

namespace runtime::display {

Plane3D::~Plane3D() {
    // A child may outlive this plane through another shared_ptr, so its raw parent_ is cleared to
    // keep layer() from climbing into freed memory.
    for (auto& c : children_) c->parent_ = nullptr;
}

Layer3D* Plane3D::layer() const {
    const Plane3D* p = this;
    while (p->parent_) p = p->parent_;
    return p->layer_;
}

void Plane3D::willChange() const {
    if (Layer3D* l = layer()) l->invalidate();
}

void Plane3D::changed() const {
    if (Layer3D* l = layer()) l->contentBoundsChanged();
}

template <typename T>
void Plane3D::set(T& field, T v) {
    if (field == v) return;
    willChange();
    field = v;
    changed();
}

void Plane3D::setX(double v) { set(x_, v); }
void Plane3D::setY(double v) { set(y_, v); }
void Plane3D::setZ(double v) { set(z_, v); }
void Plane3D::setScaleX(double v) { set(scaleX_, v); }
void Plane3D::setScaleY(double v) { set(scaleY_, v); }
void Plane3D::setRotationX(geom::Angle a) { set(rotationX_, a.asDegrees()); }
void Plane3D::setRotationY(geom::Angle a) { set(rotationY_, a.asDegrees()); }

void Plane3D::setContent(Content c) {
    willChange();
    content_ = std::move(c);
    changed();
}

void Plane3D::addChild(std::shared_ptr<Plane3D> child) {
    if (!child) throw std::invalid_argument("Plane3D.addChild: the child is null");
    for (const Plane3D* p = this; p; p = p->parent_)
        if (p == child.get()) throw std::invalid_argument("Plane3D.addChild: the child holds this plane");
    // A plane added again to the holder it already has moves to the end and so draws last.
    if (child->parent_) child->parent_->removeChild(child.get());
    willChange();
    child->parent_ = this;
    child->layer_ = nullptr;
    children_.push_back(std::move(child));
    changed();
}

void Plane3D::removeChild(const Plane3D* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    willChange();
    (*it)->parent_ = nullptr;
    auto keep = std::move(*it); // the child may be the last owner of whoever called this
    children_.erase(it);
    changed();
}

geom::Matrix3D Plane3D::matrix() const {
    // The rightmost factor acts first: with scaleX 2, no turns and x 10, the point (3, 0, 0)
    // becomes 6, then lands at 16.
    return geom::Matrix3D::translation(x_, y_, z_) * geom::Matrix3D::rotationY(rotationY_) *
           geom::Matrix3D::rotationX(rotationX_) * geom::Matrix3D::scaling(scaleX_, scaleY_);
}

} // namespace runtime::display
