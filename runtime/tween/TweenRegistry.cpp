#include "runtime/tween/TweenRegistry.h"

#include "runtime/clock/Loop.h"
#include "runtime/tween/Tween.h"

namespace runtime::tween {
namespace {
// Held by the frame hook: the loop destroys it with its hooks.
struct LoopLink {
    LoopLink() = default;
    LoopLink(const LoopLink&) = delete;
    LoopLink& operator=(const LoopLink&) = delete;
    ~LoopLink() { TweenRegistry::instance().loopGone(); }
};
} // namespace

TweenRegistry& TweenRegistry::instance() {
    static TweenRegistry* registry = new TweenRegistry;
    return *registry;
}

TweenRegistry::TweenRegistry() {
    core::Domain::addUnloadHook(
        [this](core::DomainId d) { killWhere([d](const Tween& t) { return t.domain_ == d; }); });
}

void TweenRegistry::ensureHooked() {
    if (hooked_) return;
    hooked_ = true;
    auto link = std::make_shared<LoopLink>();
    // The hook belongs to the runtime, not to the module that happens to make the first tween:
    // unloading that module must not stop everyone's tweens.
    core::Domain::Scope host(core::HOST_DOMAIN);
    clock::Loop::instance().addFrameHook(FRAME_HOOK_ORDER, [link] { TweenRegistry::instance().update(); });
}

void TweenRegistry::add(std::shared_ptr<Tween> tween) {
    ensureHooked();
    tweens_.push_back(std::move(tween));
}

void TweenRegistry::update() {
    double now = clock::Loop::instance().now();
    // The walk goes over a snapshot: callbacks add and kill tweens meanwhile.
    std::vector<std::shared_ptr<Tween>> walk;
    walk.swap(spare_);
    walk.assign(tweens_.begin(), tweens_.end());
    updating_++;
    // Running tweens first: one that ends now sets its end values before a tween whose delay
    // ends now takes its start values, whichever was made first.
    for (auto& t : walk)
        if (t->state_ == Tween::State::RUNNING) t->update(now);
    for (auto& t : walk)
        if (t->state_ == Tween::State::WAITING) t->update(now);
    updating_--;
    walk.clear();
    if (walk.capacity() > spare_.capacity()) walk.swap(spare_);
    sweep();
}

void TweenRegistry::sweep() {
    if (updating_ > 0) return;
    std::vector<std::shared_ptr<Tween>> gone;
    size_t kept = 0;
    for (size_t i = 0; i < tweens_.size(); i++) {
        if (!tweens_[i]->isActive())
            gone.push_back(std::move(tweens_[i]));
        else if (kept++ != i)
            tweens_[kept - 1] = std::move(tweens_[i]);
    }
    tweens_.resize(kept);
    // Letting go may destroy targets whose destructors kill tweens: the list is settled first.
    for (auto& t : gone) t->release();
}

void TweenRegistry::killWhere(const std::function<bool(const Tween&)>& match) {
    for (auto& t : tweens_)
        if (t->isActive() && match(*t)) t->state_ = Tween::State::KILLED;
    sweep();
}

void TweenRegistry::loopGone() {
    hooked_ = false;
    killWhere([](const Tween&) { return true; });
}

} // namespace runtime::tween
