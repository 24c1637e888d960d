/*
 * Places, bounds, invalidates and hit-tests one node of the display tree. A setter first records
 * the area the object covers now, then changes the field, then reports new bounds to the parent,
 * so the old look is still known when damage is computed. Kept filter results are marked stale up
 * the parent chain, while the damaged area goes to the stage found at its root. Coordinate
 * conversions multiply matrices along that same chain, so they also work on a detached tree, with
 * its topmost object standing in for the stage.
 */
#include "runtime/display/DisplayObject.h"

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/FilterCache.h"
#include "runtime/display/LoaderInfo.h"
#include "runtime/display/Renderer.h"
#include "runtime/display/Stage.h"

#include <cmath>

namespace runtime::display {

DisplayObject::DisplayObject() : domain_(core::Domain::current()) {}
// Defined here because the header only forward-declares FilterCache, and destroying the unique_ptr
// needs the complete type.
DisplayObject::~DisplayObject() = default;

// Position, scale, rotation and visibility change the bounds in the parent, not the object's
// own: the parent is told directly, even when this object's own cache is stale already.
#define MW_SET(field, v)                                                                                               \
    do {                                                                                                               \
        if ((field) == (v)) return;                                                                                    \
        invalidatePlacement();                                                                                         \
        (field) = (v);                                                                                                 \
        if (parent_) parent_->boundsChanged();                                                                         \
    } while (0)

void DisplayObject::setX(double v) { MW_SET(x_, v); }
void DisplayObject::setY(double v) { MW_SET(y_, v); }
// On a stage, if x changes, setX queues the damage for the old place, so setY adds none for the
// halfway position.
void DisplayObject::setPosition(double x, double y) {
    setX(x);
    setY(y);
}
void DisplayObject::setScaleX(double v) { MW_SET(scaleX_, v); }
void DisplayObject::setScaleY(double v) { MW_SET(scaleY_, v); }
void DisplayObject::setRotation(geom::Angle angle) {
    // Kept in (-180, 180] like the angle it reads back as.
    double v = std::fmod(angle.asDegrees(), 360.0);
    // fmod keeps the sign of its input, so values here lie between -360 and 360: 270 becomes -90,
    // and -270 becomes 90 below. Exactly -180 turns into 180.
    if (v > 180) v -= 360;
    if (v <= -180) v += 360;
    MW_SET(rotation_, v);
}
void DisplayObject::setAlpha(double v) {
    // An opacity that is no number shows nothing (and so takes no emulated clicks).
    v = std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
    // Opacity leaves the bounds alone, so unlike the other setters this one does not notify the
    // parent.
    if (alpha_ == v) return;
    invalidatePlacement();
    alpha_ = v;
}
void DisplayObject::setVisible(bool v) { MW_SET(visible_, v); }
#undef MW_SET

// Measured after scale and rotation but without position: a 100 by 50 object at scale 1, turned by
// 90 degrees, is 50 wide.
double DisplayObject::width() const {
    return Matrix::compose(0, 0, scaleX_, scaleY_, rotation_).apply(localBounds()).width;
}
double DisplayObject::height() const {
    return Matrix::compose(0, 0, scaleX_, scaleY_, rotation_).apply(localBounds()).height;
}

void DisplayObject::setWidth(double w) {
    Rect b = localBounds();
    // Empty content has no width to scale from, and dividing by it would give an infinite or
    // undefined scale, so the call changes nothing.
    if (b.width <= 0) return;
    // The local width does not include the object's own scale, so repeated calls do not compound:
    // 100 wide content set to 50 gets 0.5 whatever the scale was.
    setScaleX(w / b.width);
}

void DisplayObject::setHeight(double h) {
    Rect b = localBounds();
    if (b.height <= 0) return;
    setScaleY(h / b.height);
}

void DisplayObject::setClipRect(std::optional<Rect> r) {
    invalidate();
    clipRect_ = r;
    // A container caches its bounds before the clip: only the parent's bounds go stale.
    if (parent_) parent_->boundsChanged();
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
    invalidate();
    // The old mask's flag is cleared before the new one's is set, so passing the current mask
    // again leaves it flagged.
    if (mask_) mask_->usedAsMask_ = false;
    mask_ = std::move(m);
    if (mask_) mask_->usedAsMask_ = true;
}

void DisplayObject::setFilters(std::vector<filters::BitmapFilterPtr> list) {
    // Later loops over the filters dereference each entry without checking it.
    std::erase(list, nullptr);
    // Runs while the old filters are still in place, because their reach is part of the area to
    // repaint.
    invalidate();
    filters_ = std::move(list);
    if (!hasEffects()) filterCache_.reset();
    // Their reach widens what the object paints.
    boundsChanged();
}

// Colours do not move the bounds, so only the look is invalidated; the kept picture has the old
// colours in it and goes stale with it.
void DisplayObject::setColorTransform(const filters::ColorTransform& t) {
    if (t == colorTransform_) return;
    invalidate();
    colorTransform_ = t;
    if (!hasEffects()) filterCache_.reset();
}

Stage* DisplayObject::stage() const {
    const DisplayObject* r = root();
    // Null when the topmost object is not a stage, which is how the damage code recognises a
    // detached object.
    return const_cast<Stage*>(dynamic_cast<const Stage*>(r));
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

LoaderInfo* DisplayObject::loaderInfo() const { return LoaderInfo::forDomain(domain_).get(); }

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = matrix();
    // Each ancestor multiplies from the left, so the innermost matrix applies first. A child at x
    // 10 in a parent at x 5 with scale 2 has its origin at 5 + 2 * 10 = 25.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->matrix() * m;
    return m;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

Rect DisplayObject::localBounds() const {
    Rect b = contentBounds();
    if (clipRect_) b = b.intersected(*clipRect_);
    return b;
}

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Matrix toStage = concatenatedMatrix();
    // Goes up to the root's space and back down into the target's, so the two objects need no
    // direct relation, only a common root.
    Matrix m = targetSpace ? targetSpace->concatenatedMatrix().inverted() * toStage : toStage;
    return m.apply(localBounds());
}

Rect DisplayObject::visibleStageBounds() const {
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (!o->visible_) return {};
    return concatenatedMatrix().apply(paintBounds());
}

Rect DisplayObject::paintBounds() const {
    Rect b = unfilteredPaintBounds();
    if (filters_.empty() || b.isEmpty()) return b;
    filters::FilterMargins m;
    // The identity matrix gives the margins in own coordinates. They add up over the list, since
    // each filter works on the output of the one before: 4 on the left and 6 on the right turn x
    // 0, width 100 into x -4, width 110.
    for (auto& f : filters_) m += f->margins(Matrix{});
    return {b.x - m.left, b.y - m.top, b.width + m.left + m.right, b.height + m.top + m.bottom};
}

bool DisplayObject::hitTestPoint(double sx, double sy, bool shapeFlag) const {
    if (!shapeFlag) return getBounds(nullptr).contains(sx, sy);
    Point l = globalToLocal({sx, sy});
    // The clip is tested before the children too, so a child reaching outside it cannot be hit
    // there.
    if (clipRect_ && !clipRect_->contains(l.x, l.y)) return false;
    if (hitTestContent(l.x, l.y)) return true;
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(this))
        for (auto& ch : c->children())
            if (ch->visible() && ch->hitTestPoint(sx, sy, true)) return true;
    return false;
}

void DisplayObject::renderContent(cairo_t*, double) const {}

bool DisplayObject::hitTestContent(double lx, double ly) const { return contentBounds().contains(lx, ly); }

void DisplayObject::invalidate() {
    // Done apart from the area, which returns early once damage is queued; a filter result built
    // since then must still go stale.
    markFilterResultsStale(this);
    invalidateArea();
}

void DisplayObject::invalidateContent(const Rect& area) {
    // A filter can spread a small change beyond the given area, so the whole object is repainted.
    if (!filters_.empty()) {
        invalidate();
        return;
    }
    markFilterResultsStale(this);
    Stage* s = stage();
    // A queued damage covers the whole object already.
    if (!s || damageQueued_ || area.isEmpty()) return;
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (!o->visible_) return;
    // Does not set damageQueued_, so further areas changed before the next render are added as
    // well.
    s->addDamage(concatenatedMatrix().apply(area));
}

void DisplayObject::invalidatePlacement() {
    // Starts at the parent: the object's own picture does not depend on its place or opacity, and
    // a new scale or rotation is noticed by FilterCache::serves.
    if (parent_) markFilterResultsStale(parent_);
    invalidateArea();
}

void DisplayObject::markFilterResultsStale(DisplayObject* from) {
    for (DisplayObject* o = from; o; o = o->parent_) {
        // An ancestor without a cache has nothing to mark, but the walk goes on, as one further up
        // may have one.
        if (!o->filterCache_) continue;
        o->filterCache_->markStale();
        // The whole filtered picture of an ancestor is drawn again.
        if (o != this) o->invalidateArea();
    }
}

void DisplayObject::invalidateArea() {
    Stage* s = stage();
    // Only the first change records an area. Positions taken after it and before the next render
    // were never drawn, so they need no repaint.
    if (!s || damageQueued_) return;
    if (s == this) {
        s->invalidateAll();
        return;
    }
    // Must run before the caller changes anything, since it reads the current matrix, filters and
    // visibility.
    s->addDamage(visibleStageBounds());
    damageQueued_ = true;
    s->queueDamaged(this);
}

void DisplayObject::boundsChanged() {
    // A plain object caches no bounds and just passes the news up; a container overrides this to
    // drop its own cache.
    if (parent_) parent_->boundsChanged();
}

events::EventDispatcher* DisplayObject::eventParent() const { return parent_; }

void DisplayObject::drawInto(cairo_surface_t* target, const Matrix& matrix, bool smoothing, const Rect* clip) const {
    Renderer::drawInto(target, *this, matrix, smoothing, clip);
}

// An unknown name returns false and leaves v untouched. Rotation is read in degrees.
bool DisplayObject::getTweenProperty(std::string_view n, double& v) const {
    if (n == "x")
        v = x_;
    else if (n == "y")
        v = y_;
    else if (n == "alpha")
        v = alpha_;
    else if (n == "scaleX")
        v = scaleX_;
    else if (n == "scaleY")
        v = scaleY_;
    else if (n == "rotation")
        v = rotation_;
    else if (n == "width")
        v = width();
    else if (n == "height")
        v = height();
    else
        return false;
    return true;
}

// Goes through the public setters, so animated changes get the same clamping, damage and bounds
// updates as direct ones. True means the name is known, even if the setter ignored the value.
bool DisplayObject::setTweenProperty(std::string_view n, double v) {
    if (n == "x")
        setX(v);
    else if (n == "y")
        setY(v);
    else if (n == "alpha")
        setAlpha(v);
    else if (n == "scaleX")
        setScaleX(v);
    else if (n == "scaleY")
        setScaleY(v);
    else if (n == "rotation")
        setRotation(geom::degrees(v));
    else if (n == "width")
        setWidth(v);
    else if (n == "height")
        setHeight(v);
    else
        return false;
    return true;
}

} // namespace runtime::display
