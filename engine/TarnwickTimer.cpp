/*
 * Turns the ticks of a platform timer into counted seconds and passes them on through its own
 * dispatcher, where outside listeners attach.
 */
#include "engine/TarnwickTimer.h"

namespace engine {

using runtime::events::Event;

// The sign of precision carries the direction: a countdown from 3 with a period of 1000 has
// precision -1000, passes 2 and 1, and completes on the third tick at 0.
TarnwickTimer::TarnwickTimer(double periodMs, bool countdown, double startTime)
    : time(startTime), precision(countdown ? -periodMs : periodMs), countdown(countdown),
      events(std::make_shared<runtime::events::EventDispatcher>()),
      timer_(std::make_shared<runtime::clock::Timer>(periodMs, 0)) {
    tickListener_ = timer_->listen(Event::TIMER, [this](Event&) { tick(); });
    completionListener_ = timer_->listen(Event::TIMER, [this](Event&) { checkCompletion(); });
}

TarnwickTimer::~TarnwickTimer() { timer_->stop(); }

void TarnwickTimer::start() { timer_->start(); }

void TarnwickTimer::stop() { timer_->stop(); }

void TarnwickTimer::reset() { time = 0; }

runtime::events::ListenerId TarnwickTimer::addEventListener(const std::string& type, runtime::events::Listener handler,
                                                            bool useCapture) {
    return events->addEventListener(type, std::move(handler), useCapture);
}

void TarnwickTimer::tick() {
    time += precision / 1000;
    Event tickEvent(Event::TIMER);
    events->dispatchEvent(tickEvent);
}

void TarnwickTimer::checkCompletion() {
    // Reads time after the tick listeners have run, so a penalty they subtract can complete the
    // countdown within the same tick.
    if (countdown && time <= 0) {
        Event done(Event::TIMER_COMPLETE);
        events->dispatchEvent(done);
    }
}

} // namespace engine
