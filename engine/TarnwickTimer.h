#pragma once
// The scene clock: seconds counted on a repeating platform timer. Every tick adds the period
// (negated when counting down) to `time` and sends "timer"; a countdown that has reached 0 or
// less also sends "timerComplete", on every such tick.
#include "runtime/clock/Timer.h"
#include "runtime/core/Registration.h"
#include "runtime/events/EventDispatcher.h"

#include <memory>
#include <string>

namespace engine {

class TarnwickTimer {
public:
    explicit TarnwickTimer(double periodMs = 1000, bool countdown = false, double startTime = 0);
    ~TarnwickTimer();
    TarnwickTimer(const TarnwickTimer&) = delete;
    TarnwickTimer& operator=(const TarnwickTimer&) = delete;

    // Seconds counted; others change it too (miss penalties).
    double time;
    // Change of `time` per tick, in milliseconds.
    double precision;
    bool countdown;
    // Receives the tick and completion notifications.
    const std::shared_ptr<runtime::events::EventDispatcher> events;

    // Starts the platform timer; nothing happens while it runs.
    void start();
    void stop();
    // `time` back to 0; the platform timer keeps running on its period.
    void reset();
    bool running() const { return timer_->running(); }

    runtime::events::ListenerId addEventListener(const std::string& type, runtime::events::Listener handler,
                                                 bool useCapture = false);

private:
    void tick();
    void checkCompletion();

    std::shared_ptr<runtime::clock::Timer> timer_;
    // The tick and the completion check are two listeners of the platform timer, in that order:
    // a tick listener that drops the clock (with its owner) ends the check, which then never runs.
    runtime::core::Registration tickListener_, completionListener_;
};

} // namespace engine
