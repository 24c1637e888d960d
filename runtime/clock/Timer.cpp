#include "runtime/clock/Timer.h"

#include <algorithm>

namespace runtime::clock {

Timer::Timer(double delayMs, int repeatCount) : delay_(std::max(0.0, delayMs)), repeat_(repeatCount) {}

Timer::~Timer() { stop(); }

void Timer::arm(double at) {
    due_ = at;
    // The destructor cancels the task, so the task never outlives the timer.
    task_ = Loop::instance().schedule(at, [this] {
        auto keep = weak_from_this().lock();
        task_ = 0;
        fire();
    });
}

void Timer::start() {
    if (running()) return;
    arm(Loop::instance().now() + delay_);
}

void Timer::stop() {
    if (task_ && Loop::exists()) Loop::instance().cancel(task_);
    task_ = 0;
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::setDelay(double ms) {
    delay_ = std::max(0.0, ms);
    if (running()) {
        stop();
        start();
    }
}

void Timer::fire() {
    count_++;
    bool last = repeat_ > 0 && count_ >= repeat_;
    // Re-arm before the listeners run, so a listener that stops the timer really stops it.
    if (!last) arm(std::max(due_ + std::max(delay_, 1.0), Loop::instance().now()));
    events::Event tick(events::Event::TIMER);
    dispatchEvent(tick);
    if (last) {
        events::Event done(events::Event::TIMER_COMPLETE);
        dispatchEvent(done);
    }
}

std::shared_ptr<Timer> Timer::once(double delayMs, std::function<void()> fn) {
    auto t = std::make_shared<Timer>(delayMs, 1);
    t->addEventListener(events::Event::TIMER, [fn = std::move(fn)](events::Event&) { fn(); });
    t->start();
    return t;
}

} // namespace runtime::clock
