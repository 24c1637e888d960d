/*
 * Drives a run from the loop's clock: run() notes the start and the duration, and each update()
 * turns the time gone into a fraction for draw() or finishes the run. Layers go through attach(),
 * which records them so that detachLayers() can take them off again.
 */
#include "engine/transitions/core/TransitionBase.h"

#include "engine/transitions/TransitionManager.h"
#include "runtime/clock/Loop.h"

#include <cmath>
#include <limits>

namespace engine::transitions::core {

int64_t TransitionBase::wholeMilliseconds(double ms) {
    if (!std::isfinite(ms)) return 0;
    double t = std::trunc(ms);
    constexpr double most = double(std::numeric_limits<int32_t>::max());
    // Limits the result to the 32-bit range, so 1e12 becomes 2147483647.
    return int64_t(std::clamp(t, -most, most));
}

// Two cubic halves that meet at 0.5: 0.25 gives 0.0625 and 0.75 gives 0.9375.
double TransitionBase::cubicInterpolate(double t) {
    double u = 2 * t;
    if (u < 1) return 0.5 * u * u * u;
    u -= 2;
    return 0.5 * (u * u * u + 2);
}

// A gentler curve than the cubic one: 0.25 gives 0.125 and 0.75 gives 0.875.
double TransitionBase::quadInterpolate(double t) {
    double u = 2 * t;
    if (u < 1) return 0.5 * u * u;
    return -0.5 * ((u - 1) * (u - 3) - 1);
}

int64_t TransitionBase::runDuration() const { return wholeMilliseconds(manager_->transitionTime() * 1000); }

void TransitionBase::run() {
    // The clock starts first, so the time spent building pictures counts toward the run.
    startTiming(runDuration());
    start();
}

void TransitionBase::update() {
    double t = timeFraction();
    // A fraction of exactly 1 is still drawn; only a later one ends the run.
    if (t > 1) {
        // What the run holds goes before the handlers run: one of them may start the next run.
        stop();
        manager_->complete();
        return;
    }
    draw(t);
}

void TransitionBase::startTiming(int64_t durationMs) {
    duration_ = durationMs;
    start_ = runtime::clock::Loop::instance().now();
}

double TransitionBase::timeFraction() const {
    // A time of zero (or a negative one) would give 0/0 or run backwards: it is simply over.
    if (duration_ <= 0) return std::numeric_limits<double>::infinity();
    return (runtime::clock::Loop::instance().now() - start_) / double(duration_);
}

void TransitionBase::attach(runtime::display::DisplayObjectPtr layer) {
    attached_.push_back(layer);
    manager_->addChild(std::move(layer));
}

void TransitionBase::detachLayers() {
    // A layer that has since moved to another parent is left there. Clearing the list makes a
    // repeated call do nothing.
    for (auto& layer : attached_)
        if (layer->parent() == manager_) manager_->removeChild(layer.get());
    attached_.clear();
}

const std::shared_ptr<runtime::bitmap::BitmapData>& TransitionBase::before() const { return manager_->bitmap1(); }
const std::shared_ptr<runtime::bitmap::BitmapData>& TransitionBase::after() const { return manager_->bitmap2(); }

} // namespace engine::transitions::core
