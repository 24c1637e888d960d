/*
 * Builds tweens and moves them along the loop's clock. Each factory gets a tween from `make`,
 * fills in what it animates and hands it to `add`, which puts it in the registry's list. From then
 * on the registry calls `update` once per frame, and `state_` decides what happens: WAITING
 * becomes RUNNING in `start`, then DONE or KILLED. Ending a tween mostly just sets that state; the
 * registry's `sweep` later calls `release`, outside the update.
 */
#include "runtime/tween/Tween.h"

#include "runtime/clock/Loop.h"
#include "runtime/core/Guard.h"
#include "runtime/core/Log.h"
#include "runtime/tween/TweenRegistry.h"

#include <algorithm>

namespace runtime::tween {
namespace {
void logNoProperty(std::string_view property) {
    core::Log::write("tween: the target has no numeric property \"" + std::string(property) + "\"; it is not animated");
}
} // namespace

std::shared_ptr<Tween> Tween::make(double seconds, TweenOptions options) {
    std::shared_ptr<Tween> t(new Tween);
    t->startTime_ = clock::Loop::instance().now() + std::max(0.0, options.delay) * 1000.0;
    t->duration_ = std::max(0.0, seconds) * 1000.0;
    if (!options.ease) options.ease = Easing::defaultEase();
    t->options_ = std::move(options);
    t->domain_ = core::Domain::current();
    return t;
}

// `t` never reached the registry, so no `sweep` will find it and it must be released here.
std::shared_ptr<Tween> Tween::refuse(std::shared_ptr<Tween> t, const char* why) {
    core::Log::write(std::string("tween: ") + why + "; nothing is animated");
    t->state_ = State::KILLED;
    t->release();
    return t;
}

std::shared_ptr<Tween> Tween::to(std::shared_ptr<TweenTarget> target, double seconds, TweenValues values,
                                 TweenOptions options) {
    auto t = make(seconds, std::move(options));
    if (!target) return refuse(t, "Tween::to without a target");
    t->target_ = std::move(target);
    for (auto& v : values) t->properties_.push_back({std::move(v.property), 0, v.value});
    t->add();
    return t;
}

std::shared_ptr<Tween> Tween::from(std::shared_ptr<TweenTarget> target, double seconds, TweenValues values,
                                   TweenOptions options) {
    auto t = make(seconds, std::move(options));
    if (!target) return refuse(t, "Tween::from without a target");
    t->reverse_ = true;
    for (auto& v : values) {
        double present = 0;
        if (!target->getTweenProperty(v.property, present)) {
            logNoProperty(v.property);
            continue;
        }
        // Shown at the start values from now on, so the end state never flashes up first.
        target->setTweenProperty(v.property, v.value);
        // The given value is the start and the one just read is the end: x at 50 with a value of 0
        // runs from 0 to 50.
        t->properties_.push_back({std::move(v.property), v.value, present});
    }
    t->target_ = std::move(target);
    t->add();
    return t;
}

std::shared_ptr<Tween> Tween::toValue(Getter getter, Setter setter, double seconds, double end, TweenOptions options) {
    auto t = make(seconds, std::move(options));
    if (!getter || !setter) return refuse(t, "Tween::toValue without a getter or a setter");
    t->getter_ = std::move(getter);
    t->setter_ = std::move(setter);
    // The start is a placeholder until `start` calls the getter. If the getter throws, start
    // equals end and the setter simply receives the end value.
    t->properties_.push_back({"", end, end});
    t->add();
    return t;
}

std::shared_ptr<Tween> Tween::delayedCall(double seconds, std::function<void()> fn) {
    TweenOptions options;
    options.delay = seconds;
    options.onComplete = std::move(fn);
    auto t = make(0, std::move(options));
    t->add();
    return t;
}

void Tween::killTweensOf(const TweenTarget* target) {
    // Value tweens and delayed calls have a null target, so a null argument would match them all.
    if (!target) return;
    TweenRegistry::instance().killWhere([target](const Tween& t) { return t.target_.get() == target; });
}

void Tween::killAll() {
    TweenRegistry::instance().killWhere([](const Tween&) { return true; });
}

void Tween::reset() { killAll(); }

void Tween::kill() {
    if (!isActive()) return;
    state_ = State::KILLED;
    // During an update this returns at once, so a callback that kills its own tween is not
    // destroyed while it runs.
    TweenRegistry::instance().sweep();
}

void Tween::add() {
    if (options_.delay <= 0) start();
    TweenRegistry::instance().add(shared_from_this());
}

void Tween::update(double now) {
    if (now < startTime_) return;
    core::Domain::Scope scope(domain_);
    if (state_ == State::WAITING) start();
    if (!announced_) {
        announced_ = true;
        call(options_.onStart, "tween onStart");
        if (!isActive()) return; // killed by its onStart
    }
    // Starting at 1000 ms with a duration of 500 ms, a clock of 1250 gives 0.5. A zero duration
    // must not be divided by and counts as finished.
    double fraction = duration_ > 0 ? std::min(1.0, (now - startTime_) / duration_) : 1.0;
    progress_ = fraction;
    bool last = fraction >= 1;
    apply(fraction, last);
    call(options_.onUpdate, "tween onUpdate");
    if (!last || !isActive()) return;
    // Set before the callback, so `kill` inside onComplete does nothing.
    state_ = State::DONE;
    call(options_.onComplete, "tween onComplete");
}

void Tween::start() {
    state_ = State::RUNNING;
    if (target_ && !reverse_) {
        std::erase_if(properties_, [this](Property& p) {
            if (target_->getTweenProperty(p.name, p.start)) return false;
            logNoProperty(p.name);
            return true;
        });
    } else if (getter_) {
        core::guarded("tween getter", [this] { properties_.front().start = getter_(); });
    }
    if (target_ && options_.overwrite) {
        // `giveUp` changes only the other tween's properties and state, never the list, so this
        // loop stays valid.
        for (auto& other : TweenRegistry::instance().tweens())
            if (other.get() != this && other->state_ == State::RUNNING && other->target_ == target_)
                other->giveUp(*this);
    }
}

void Tween::apply(double fraction, bool last) {
    core::guarded("tween update", [&] {
        double eased = last ? 1.0 : options_.ease(fraction);
        for (auto& p : properties_) {
            // The end value is assigned directly, because the formula could miss it by a rounding
            // error.
            double v = last ? p.end : p.start + (p.end - p.start) * eased;
            if (target_)
                target_->setTweenProperty(p.name, v);
            else
                setter_(v);
        }
    });
}

void Tween::giveUp(const Tween& newer) {
    // A tween without properties, such as one whose names were all unknown, still runs for its
    // callbacks and is not killed here.
    if (properties_.empty()) return;
    std::erase_if(properties_, [&](const Property& p) {
        return std::any_of(newer.properties_.begin(), newer.properties_.end(),
                           [&](const Property& q) { return q.name == p.name; });
    });
    if (properties_.empty()) state_ = State::KILLED;
}

// Dropping the callbacks also breaks the cycle when one of them captures the tween's own pointer.
void Tween::release() {
    target_.reset();
    getter_ = nullptr;
    setter_ = nullptr;
    options_ = TweenOptions{};
}

void Tween::call(const std::function<void()>& fn, const char* where) {
    if (fn) core::guarded(where, fn);
}

} // namespace runtime::tween
