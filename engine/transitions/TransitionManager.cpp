/*
 * Runs one transition at a time over a pair of snapshots and reports its end to the registered
 * handlers. doTransition() picks the transition and starts a frame hook, frame() passes each later
 * tick to the transition's update(), and a transition whose time is up calls back into complete().
 * Both complete() and stop() go through endRun(), so the hook stops before the transition releases
 * its layers. The hook's state alone decides whether a run is playing; the chosen transition and
 * the snapshots stay set after it ends.
 */
#include "engine/transitions/TransitionManager.h"

#include "runtime/clock/Loop.h"
#include "runtime/display/Stage.h"

#include <algorithm>
#include <stdexcept>

namespace engine::transitions {

using runtime::bitmap::BitmapData;
using runtime::bitmap::BitmapDataPtr;
using runtime::display::PerspectiveProjection;

TransitionManager::TransitionManager(int x, int y, int width, int height) : width_(width), height_(height) {
    setPosition(x, y);
    // The registry member is already built here, so every transition it registered receives this
    // manager before it can be run.
    transitions_.registerManager(this);
}

TransitionManager::~TransitionManager() = default;

PerspectiveProjection TransitionManager::perspectiveProjection() const {
    if (projection_) return *projection_;
    // Off the stage, the snapshots (which have the stage's size) or else the own rectangle stand in.
    double w = width_, h = height_;
    if (auto* s = stage()) {
        w = s->stageWidth();
        h = s->stageHeight();
    } else if (bitmap1_) {
        w = bitmap1_->width();
        h = bitmap1_->height();
    }
    // The lower bound of 1 keeps the projection's last argument positive when the manager has no
    // size yet.
    return PerspectiveProjection(DEFAULT_FIELD_OF_VIEW, {w / 2, h / 2}, std::max(w, 1.0));
}

BitmapDataPtr TransitionManager::drawBitmapClean(const runtime::display::DisplayObject& source) {
    auto* s = stage();
    if (!s) throw std::logic_error("TransitionManager.drawBitmapClean: the manager is not on the stage");
    int w = s->stageWidth(), h = s->stageHeight();
    auto picture = std::make_shared<BitmapData>(w, h, true, 0);
    // A logical width of 800 on a stage 1600 pixels wide gives a scale of 2; doTransition()
    // applies the inverse, 0.5, to the container.
    picture->draw(source, runtime::geom::Matrix::scaling(w / width_, h / height_), false);
    return picture;
}

void TransitionManager::doTransition(BitmapDataPtr before, BitmapDataPtr after) {
    if (!before || !after) throw std::invalid_argument("TransitionManager.doTransition: a snapshot is missing");
    // The old run has to end before playing_ is overwritten below, or its transition would never
    // be told to detach its layers.
    if (playing()) endRun();
    setVisible(true);
    if (auto* s = stage()) {
        setScaleX(width_ / s->stageWidth());
        setScaleY(height_ / s->stageHeight());
    }
    bitmap1_ = std::move(before);
    bitmap2_ = std::move(after);
    playing_ = transitions_.lookup(currentTransition_);
    if (!playing_) playing_ = transitions_.lookup(FALLBACK);
    auto& loop = runtime::clock::Loop::instance();
    // Remembered so that frame() can skip a tick that still falls in the frame in which the run
    // was started.
    startFrame_ = loop.frameCount();
    hook_.start(FRAME_ORDER, [this] { frame(); });
    playing_->run();
}

void TransitionManager::frame() {
    // Started during this frame: the first update belongs to the next one.
    if (runtime::clock::Loop::instance().frameCount() == startFrame_ || !playing_) return;
    auto keep = weak_from_this().lock(); // a completion handler may drop the manager
    playing_->update();
}

void TransitionManager::endRun() {
    hook_.stop();
    // Transitions that reach their end detach their layers themselves; a second stop is harmless.
    if (playing_) playing_->stop();
}

void TransitionManager::stop() {
    if (!playing()) return;
    // Holds a reference until the method returns; weak_from_this() gives an empty pointer, not an
    // exception, when no shared_ptr owns the manager.
    auto keep = weak_from_this().lock();
    endRun();
    graphics().clear();
    setVisible(false);
}

void TransitionManager::complete(const runtime::events::Event* event) {
    auto keep = weak_from_this().lock();
    // The run is ended and the container hidden before any handler is called, so a handler that
    // calls doTransition() leaves the new run active and visible.
    endRun();
    graphics().clear();
    setVisible(false);
    // Handlers may add or remove entries, which can invalidate iterators into the vector, so the
    // loop walks a copy of the ids and looks each one up again.
    std::vector<HandlerId> ids;
    ids.reserve(handlers_.size());
    for (auto& h : handlers_) ids.push_back(h.first);
    for (HandlerId id : ids) {
        auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](auto& h) { return h.first == id; });
        if (it == handlers_.end()) continue; // removed by an earlier handler
        CompleteHandler fn = it->second;     // the handler may remove itself
        fn(event);
    }
}

TransitionManager::HandlerId TransitionManager::addCompleteHandler(CompleteHandler handler) {
    handlers_.emplace_back(nextHandler_, std::move(handler));
    return nextHandler_++;
}

void TransitionManager::removeCompleteHandler(HandlerId id) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](auto& h) { return h.first == id; });
    if (it != handlers_.end()) handlers_.erase(it);
}

runtime::core::Registration TransitionManager::onComplete(CompleteHandler handler) {
    const HandlerId id = addCompleteHandler(std::move(handler));
    // A weak pointer keeps the registration from prolonging the manager's life. shared_from_this()
    // needs a manager already owned by a shared_ptr, so this cannot be called from the
    // constructor.
    std::weak_ptr<TransitionManager> weak = std::static_pointer_cast<TransitionManager>(shared_from_this());
    return runtime::core::Registration([weak, id] {
        if (auto manager = weak.lock()) manager->removeCompleteHandler(id);
    });
}

bool TransitionManager::getTweenProperty(std::string_view name, double& value) const {
    // Answered here and not by Sprite, so that a tween of width or height changes the logical
    // rectangle.
    if (name == "width")
        value = width_;
    else if (name == "height")
        value = height_;
    else
        return Sprite::getTweenProperty(name, value);
    return true;
}

bool TransitionManager::setTweenProperty(std::string_view name, double value) {
    if (name == "width")
        width_ = value;
    else if (name == "height")
        height_ = value;
    else
        return Sprite::setTweenProperty(name, value);
    return true;
}

} // namespace engine::transitions
