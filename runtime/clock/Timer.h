#pragma once
// A repeating or one-shot timer on the loop's clock: "timer" at every tick, "timerComplete"
// after the last of `repeatCount` ticks (0: repeats for ever).
#include "runtime/clock/Loop.h"
#include "runtime/events/EventDispatcher.h"

#include <functional>
#include <memory>

namespace runtime::clock {

class Timer : public events::EventDispatcher {
public:
    Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;

    void start();
    void stop();
    // Stops and sets the count back to 0.
    void reset();
    bool running() const { return task_ != 0; }
    int currentCount() const { return count_; }
    double delay() const { return delay_; }
    void setDelay(double ms);
    int repeatCount() const { return repeat_; }
    void setRepeatCount(int n) { repeat_ = n; }

    // One call of `fn` after `delayMs`; returns a handle that cancels it when reset or dropped.
    static std::shared_ptr<Timer> once(double delayMs, std::function<void()> fn);

private:
    void arm(double at);
    void fire();
    double delay_;
    int repeat_;
    int count_ = 0;
    double due_ = 0;
    TaskId task_ = 0;
};

} // namespace runtime::clock
