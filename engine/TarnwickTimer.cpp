/*
 * Turns platform timer ticks into a count of seconds and passes them on through its own
 * dispatcher. Listeners hear of a tick after `time` has moved, so they read the new value.
 */
#include "engine/TarnwickTimer.h"

namespace engine {

using runtime::events::Event;

// The sign of `precision` carries the direction: a 100 ms countdown stores -100, and each tick
// takes 0.1 off `time`.
TarnwickTimer::TarnwickTimer(double periodMs, bool countdown, double startTime)
    : time(startTime), precision(countdown ? -periodMs : periodMs), countdown(countdown),
      events(std::make_shared<runtime::events::EventDispatcher>()),
      timer_(std::make_shared<runtime::clock::Timer>(periodMs, 0)) {
    // The platform timer is owned here, so its listener never outlives this object.
    timer_->addEventListener(Event::TIMER, [this](Event&) { tick(); });
}

TarnwickTimer::~TarnwickTimer() {
    *alive_ = false;
    timer_->stop();
}

void TarnwickTimer::start() { timer_->start(); }

void TarnwickTimer::stop() { timer_->stop(); }

void TarnwickTimer::reset() { time = 0; }

runtime::events::ListenerId TarnwickTimer::addEventListener(const std::string& type, runtime::events::Listener handler,
                                                            bool useCapture) {
    return events->addEventListener(type, std::move(handler), useCapture);
}

void TarnwickTimer::tick() {
    // This copy outlives the clock. If a listener destroys the clock, the flag reads false and no
    // member may be touched any more.
    auto alive = alive_;
    time += precision / 1000;
    Event tickEvent(Event::TIMER);
    events->dispatchEvent(tickEvent);
    if (!*alive) return;
    if (countdown && time <= 0) {
        Event done(Event::TIMER_COMPLETE);
        events->dispatchEvent(done);
    }
}

} // namespace engine
