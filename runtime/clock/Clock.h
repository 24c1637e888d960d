#pragma once
// The one clock everything reads: the real monotonic clock in the window, a manual clock that
// tests and the headless runner step.
#include <chrono>

namespace runtime::clock {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the clock started.
    virtual double now() const = 0;
    virtual bool isManual() const = 0;
};

class ManualClock : public Clock {
public:
    double now() const override { return now_; }
    bool isManual() const override { return true; }
    void set(double ms) { now_ = ms; }

private:
    double now_ = 0;
};

class MonotonicClock : public Clock {
public:
    MonotonicClock() : start_(std::chrono::steady_clock::now()) {}
    double now() const override {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }
    bool isManual() const override { return false; }

private:
    std::chrono::steady_clock::time_point start_;
};

} // namespace runtime::clock
