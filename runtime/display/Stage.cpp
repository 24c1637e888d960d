/*
 * Turns pointer, key and host input into events on the display tree and repaints only the damaged
 * part of one ARGB surface. Pointer moves, presses and releases go through pointerAt, which
 * hit-tests the tree and updates the hover chain before the event itself is sent. Changed objects
 * wait in damaged_ and rectangles in the damage_ region; render() merges the first into the
 * second, clips to it, draws the children and starts an empty region. Hover, press, focus and
 * damage entries are weak references, so they are locked before use.
 */
#include "runtime/display/Stage.h"

#include "runtime/clock/Loop.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Renderer.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"

#include <algorithm>
#include <cmath>

namespace runtime::display {

namespace {
// The loop makes its main stage here, as the runtime library loads: it knows stages only as
// frame stages.
[[maybe_unused]] const bool stageFactoryRegistered = [] {
    clock::Loop::setStageFactory([](int width, int height) {
        auto stage = std::make_shared<Stage>(width, height);
        return clock::Loop::MainStage{stage, stage};
    });
    return true;
}();
} // namespace

Stage::Stage(int width, int height) : width_(width), height_(height) {
    // A stage of width 0 still gets a surface one pixel wide, while width_ stays 0, so addDamage
    // clips every rectangle to nothing.
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)));
    // The region must exist before invalidateAll, which adds the whole stage to it so that the
    // first render paints everything.
    damage_.reset(cairo_region_create());
    invalidateAll();
}

void Stage::beginFrame() { MovieClip::advanceAll(); }

Stage::~Stage() { removeChildren(); }

void Stage::resize(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // The new surface holds none of the old pixels, so the whole stage is damaged, and this is
    // done before RESIZE listeners run.
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)));
    invalidateAll();
    events::Event e(events::Event::RESIZE);
    dispatchEvent(e);
}

void Stage::setFrameRate(double fps) {
    // The negated test also catches NaN, which clamp would let through. Zero and negative rates
    // leave the old one in place, while 5000 becomes 1000.
    if (!(fps > 0)) return;
    frameRate_ = std::clamp(fps, 0.01, 1000.0);
}

void Stage::setScaleMode(StageScaleMode mode) {
    if (refuseSettings_) throw StageAccessError("stage scale mode: access denied");
    scaleMode_ = mode;
}

void Stage::setAlign(StageAlign align) {
    if (refuseSettings_) throw StageAccessError("stage align: access denied");
    align_ = align;
}

void Stage::setDisplayState(StageDisplayState state) {
    if (refuseSettings_) throw StageAccessError("stage display state: access denied");
    bool want = state != StageDisplayState::NORMAL;
    // This only asks the host; displayState_ is written in fullScreenChanged. A request that would
    // not switch between normal and full screen returns without calling the handler, and with no
    // handler set a real switch throws.
    if (want == (displayState_ != StageDisplayState::NORMAL)) return;
    if (!fullScreenHandler_ || !fullScreenHandler_(want)) throw StageAccessError("full screen: refused by the host");
}

void Stage::fullScreenChanged(bool fullScreen) {
    displayState_ = fullScreen ? StageDisplayState::FULL_SCREEN : StageDisplayState::NORMAL;
    events::Event e(events::Event::FULLSCREEN);
    dispatchEvent(e);
}

void Stage::setColor(uint32_t rgb) {
    // The top byte is dropped: 0xFF336699 is kept as 0x336699.
    color_ = rgb & 0xFFFFFF;
    invalidateAll();
}

void Stage::activationChanged(bool active) {
    events::EventDispatcher::broadcast(active ? events::Event::ACTIVATE : events::Event::DEACTIVATE);
}

// ---- pointer ----

namespace {
struct HitResult {
    bool hit = false;                // something drawn lies under the point
    DisplayObject* target = nullptr; // the interactive object that takes it
};
// A shape or picture under the point belongs to its nearest interactive ancestor; an
// interactive object with the pointer off is transparent, so what lies below gets the point.
HitResult findTarget(DisplayObject& o, Point parentPoint, bool isStage) {
    if (!o.visible()) return {};
    Matrix m = o.matrix();
    // An object scaled to zero has no inverse to carry the point into its coordinates, so it and
    // its children are passed over.
    if (!m.invertible()) return {};
    Point p = m.inverted().apply(parentPoint);
    if (o.clipRect() && !o.clipRect()->contains(p.x, p.y)) return {};
    HitResult res;
    auto* c = dynamic_cast<DisplayObjectContainer*>(&o);
    if (c) {
        auto& kids = c->children();
        // Later children draw over earlier ones, so the walk runs backwards and the first hit ends
        // it. The object's own mask is skipped and cannot take the pointer.
        for (size_t i = kids.size(); i-- > 0;) {
            if (kids[i].get() == o.mask().get()) continue;
            HitResult r = findTarget(*kids[i], p, false);
            if (r.target || r.hit) {
                res = r;
                break;
            }
        }
    }
    if (!res.hit && !isStage) res.hit = o.hitTestContent(p.x, p.y);
    if (!o.isInteractive()) return {res.hit, nullptr};
    // A shape in a sprite comes back as a hit without a target, and the sprite takes it. With
    // mouseChildren off, the container takes the hit in place of its child; with mouseEnabled off
    // as well, the empty result lets the caller try the siblings below.
    if (res.target && (!c || c->mouseChildren())) return res;
    if (res.hit || res.target) return o.mouseEnabled() ? HitResult{true, &o} : HitResult{};
    return {};
}
} // namespace

DisplayObjectPtr Stage::hitTarget(double x, double y) {
    HitResult r = findTarget(*this, {x, y}, true);
    // A point over nothing interactive falls to the stage, so the result is not null.
    // shared_from_this needs the stage itself to be owned by a shared_ptr.
    DisplayObject* t = r.target ? r.target : this;
    return std::static_pointer_cast<DisplayObject>(t->shared_from_this());
}

void Stage::dispatchMouse(DisplayObject* target, const char* type, bool bubbles, double x, double y) {
    events::MouseEvent e(type, bubbles, x, y, buttonDown_);
    Point l = target->globalToLocal({x, y});
    e.localX = l.x;
    e.localY = l.y;
    target->dispatchEvent(e);
}

void Stage::updateOver(const DisplayObjectPtr& target, double x, double y) {
    // The locked pointers in both chains keep the objects alive while listeners run, even if a
    // listener drops the last other reference.
    std::vector<DisplayObjectPtr> oldChain;
    for (auto& w : overChain_)
        if (auto p = w.lock()) oldChain.push_back(p);
    std::vector<DisplayObjectPtr> newChain;
    for (DisplayObject* p = target.get(); p; p = p->parent())
        newChain.push_back(std::static_pointer_cast<DisplayObject>(p->shared_from_this()));
    if (!oldChain.empty() && !newChain.empty() && oldChain.front() == newChain.front()) return;

    auto inChain = [](const std::vector<DisplayObjectPtr>& c, const DisplayObjectPtr& o) {
        return std::find(c.begin(), c.end(), o) != c.end();
    };
    // Chains run from the target up to the topmost parent. Moving from button A to its sibling B
    // in one panel sends MOUSE_OUT and ROLL_OUT to A, then ROLL_OVER and MOUSE_OVER to B; the
    // panel is in both chains and gets no roll event. Roll-outs go innermost first, roll-overs
    // outermost first.
    if (!oldChain.empty()) dispatchMouse(oldChain.front().get(), events::MouseEvent::MOUSE_OUT, true, x, y);
    for (auto& o : oldChain)
        if (!inChain(newChain, o)) dispatchMouse(o.get(), events::MouseEvent::ROLL_OUT, false, x, y);
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (!inChain(oldChain, *it)) dispatchMouse(it->get(), events::MouseEvent::ROLL_OVER, false, x, y);
    if (!newChain.empty()) dispatchMouse(newChain.front().get(), events::MouseEvent::MOUSE_OVER, true, x, y);
    overChain_.clear();
    for (auto& o : newChain) overChain_.push_back(o);
}

DisplayObjectPtr Stage::pointerAt(double x, double y) {
    mouseX_ = x;
    mouseY_ = y;
    auto target = hitTarget(x, y);
    updateOver(target, x, y);
    return target;
}

void Stage::mouseMove(double x, double y) {
    auto target = pointerAt(x, y);
    dispatchMouse(target.get(), events::MouseEvent::MOUSE_MOVE, true, x, y);
}

void Stage::mouseDown(double x, double y) {
    auto target = pointerAt(x, y);
    // Set after pointerAt, so hover events caused by this call still report the earlier button
    // state, while MOUSE_DOWN reports it pressed.
    buttonDown_ = true;
    pressTarget_ = target;
    dispatchMouse(target.get(), events::MouseEvent::MOUSE_DOWN, true, x, y);
}

void Stage::mouseUp(double x, double y) {
    auto target = pointerAt(x, y);
    buttonDown_ = false;
    auto pressed = pressTarget_.lock();
    pressTarget_.reset();
    // A release counts over whatever lies under the pointer, a press that began elsewhere too;
    // a click needs press and release on the same object.
    dispatchMouse(target.get(), events::MouseEvent::MOUSE_UP, true, x, y);
    // The stage is checked again because a MOUSE_UP listener may have removed the object, which
    // then gets no click.
    if (pressed && pressed == target && target->stage() == this)
        dispatchMouse(target.get(), events::MouseEvent::CLICK, true, x, y);
}

void Stage::mouseLeave() {
    std::vector<DisplayObjectPtr> oldChain;
    for (auto& w : overChain_)
        if (auto p = w.lock()) oldChain.push_back(p);
    // Emptied before the events go out, so the next pointer call starts from an empty chain and
    // sends the roll-overs afresh.
    overChain_.clear();
    if (!oldChain.empty()) dispatchMouse(oldChain.front().get(), events::MouseEvent::MOUSE_OUT, true, mouseX_, mouseY_);
    for (auto& o : oldChain)
        if (o.get() != this) dispatchMouse(o.get(), events::MouseEvent::ROLL_OUT, false, mouseX_, mouseY_);
    events::MouseEvent e(events::MouseEvent::MOUSE_LEAVE, false, mouseX_, mouseY_, buttonDown_);
    dispatchEvent(e);
}

bool Stage::wantsHandCursor() const {
    // The whole chain is searched, so a picture or label inside a button sprite still asks for the
    // hand.
    for (auto& w : overChain_) {
        auto o = w.lock();
        if (auto* s = dynamic_cast<Sprite*>(o.get()))
            if (s->buttonMode() && s->useHandCursor()) return true;
    }
    return false;
}

DisplayObject* Stage::focus() const {
    auto f = focus_.lock();
    // An object that has left this stage reads as no focus, and dispatchKey then sends keys to the
    // stage. focus_ itself is kept, so the focus can return with the object.
    return f && f->stage() == this ? f.get() : nullptr;
}

void Stage::dispatchKey(const char* type, uint32_t keyCode, uint32_t charCode, events::KeyModifiers modifiers) {
    events::KeyboardEvent e(type, keyCode, charCode, modifiers);
    DisplayObject* target = focus();
    if (!target) target = this;
    target->dispatchEvent(e);
}

void Stage::keyDown(uint32_t keyCode, uint32_t charCode, events::KeyModifiers modifiers) {
    dispatchKey(events::KeyboardEvent::KEY_DOWN, keyCode, charCode, modifiers);
}
void Stage::keyUp(uint32_t keyCode, uint32_t charCode, events::KeyModifiers modifiers) {
    dispatchKey(events::KeyboardEvent::KEY_UP, keyCode, charCode, modifiers);
}

// ---- rendering ----

void Stage::invalidateAll() { addDamage({0, 0, double(width_), double(height_)}); }

void Stage::addDamage(const Rect& r) {
    Rect c = r.intersected({0, 0, double(width_), double(height_)});
    if (c.isEmpty()) return;
    // One pixel more on each side for antialiased edges, within the stage.
    int x0 = std::max(0, int(std::floor(c.x)) - 1), y0 = std::max(0, int(std::floor(c.y)) - 1);
    int x1 = std::min(width_, int(std::ceil(c.right())) + 1), y1 = std::min(height_, int(std::ceil(c.bottom())) + 1);
    // With x 10.2 and width 3, floor gives 10 and less one 9, while ceil of 13.2 gives 14 and plus
    // one 15: six pixels wide.
    cairo_rectangle_int_t ri{x0, y0, x1 - x0, y1 - y0};
    cairo_region_union_rectangle(damage_.get(), &ri);
}

void Stage::queueDamaged(DisplayObject* o) { damaged_.push_back(o->weak_from_this()); }

void Stage::forgetExpired() {
    // Gone, or made by a module that is unloaded (a module's static may keep it alive until its
    // code goes, and its reference count dies with that code).
    auto gone = [](const auto& w) {
        auto p = w.lock();
        auto* o = dynamic_cast<const DisplayObject*>(p.get());
        return !p || (o && !core::Domain::isAlive(o->domain()));
    };
    std::erase_if(damaged_, gone);
    std::erase_if(overChain_, gone);
    if (gone(pressTarget_)) pressTarget_.reset();
    if (gone(focus_)) focus_.reset();
}

// Queued objects count even if they have died or left the stage, so render() may still find
// nothing to draw and return an empty rectangle.
bool Stage::hasDamage() const { return !damaged_.empty() || !cairo_region_is_empty(damage_.get()); }

Rect Stage::render() {
    for (auto& w : damaged_) {
        auto p = w.lock();
        if (!p) continue;
        auto* o = static_cast<DisplayObject*>(p.get());
        o->damageQueued_ = false;
        // Bounds are read now, so an object that moved several times since it was queued adds only
        // its present place here.
        if (o->stage() == this) addDamage(o->visibleStageBounds());
    }
    damaged_.clear();
    if (cairo_region_is_empty(damage_.get())) return {};

    cairo_rectangle_int_t ext;
    cairo_region_get_extents(damage_.get(), &ext);
    core::ContextPtr context(cairo_create(surface_.get()));
    cairo_t* cr = context.get();
    auto addRects = [cr](const cairo_region_t* region) {
        int n = cairo_region_num_rectangles(region);
        for (int i = 0; i < n; i++) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(region, i, &r);
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        }
    };
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Each byte is scaled to 0..1: 0x336699 gives 0.2, 0.4 and 0.6.
    cairo_set_source_rgb(cr, ((color_ >> 16) & 255) / 255.0, ((color_ >> 8) & 255) / 255.0, (color_ & 255) / 255.0);
    // Background is filled only where no opaque child will cover it. The fill comes before the
    // clip and uses up its path, so the damage rectangles are then added to a fresh one.
    if (core::RegionPtr bare = damageNotCovered()) {
        addRects(bare.get());
        cairo_fill(cr);
        addRects(damage_.get());
        cairo_clip(cr);
    } else {
        addRects(damage_.get());
        cairo_clip(cr);
        cairo_paint(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // This is the box around all damage, used for culling; the Cairo clip still limits drawing to
    // the separate rectangles inside it.
    Rect clip{double(ext.x), double(ext.y), double(ext.width), double(ext.height)};
    for (auto& child : children()) Renderer::render(cr, *child, Matrix{}, clip);
    context.reset();
    cairo_surface_flush(surface_.get());
    // Reset before the handler runs, so damage the handler causes is kept for the next render.
    damage_.reset(cairo_region_create());
    if (renderedHandler_) renderedHandler_(clip);
    return clip;
}

core::RegionPtr Stage::damageNotCovered() const {
    core::RegionPtr bare;
    for (auto& child : children()) {
        const DisplayObject& o = *child;
        // Each test drops a child that could let the background show through or that draws by
        // another path than its plain content.
        if (!o.visible() || o.alpha() < 1 || o.mask() || o.usedAsMask_ || o.hasEffects()) continue;
        Rect r = o.opaqueContentBounds();
        if (o.clipRect()) r = r.intersected(*o.clipRect());
        if (r.isEmpty()) continue;
        Matrix m = o.matrix();
        // Only a rectangle that stays one on the stage.
        if (m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d > 0)) continue;
        Rect s = m.apply(r);
        // Whole pixels inside it: its antialiased edges are not opaque.
        int x0 = int(std::ceil(s.x)), y0 = int(std::ceil(s.y));
        // A child spanning 10.5 to 20.5 covers only 11 to 20, so the partly covered pixels at both
        // ends stay in the bare region.
        int x1 = int(std::floor(s.right())), y1 = int(std::floor(s.bottom()));
        if (x1 <= x0 || y1 <= y0) continue;
        // Copied at the first covering child; a null result tells render() to paint the background
        // over all the damage.
        if (!bare) bare.reset(cairo_region_copy(damage_.get()));
        cairo_rectangle_int_t cover{x0, y0, x1 - x0, y1 - y0};
        cairo_region_subtract_rectangle(bare.get(), &cover);
    }
    return bare;
}

bool Stage::writePng(const std::string& path) {
    // Pending damage is drawn first so the file shows the current state; this may also call
    // renderedHandler_.
    render();
    return cairo_surface_write_to_png(surface_.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace runtime::display
