// The scene clock's counting timer on the manual clock.
#include "engine/TarnwickTimer.h"
#include "engine/ResetForTests.h"
#include "runtime/clock/Loop.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine::test {
namespace {

using runtime::clock::Loop;
using runtime::events::Event;

class TarnwickTimerTest : public ::testing::Test {
protected:
    // Timers run on the shared Loop::instance(), so the engine is reset on both sides of each test
    // to keep one test's clock and timers out of the next.
    void SetUp() override { resetForTests(); }
    void TearDown() override { resetForTests(); }
};

TEST_F(TarnwickTimerTest, CountsSecondsUpAndDown) {
    TarnwickTimer up;
    int ticks = 0;
    up.addEventListener(Event::TIMER, [&](Event&) { ++ticks; });
    up.start();
    // A second start() on a running timer adds no second source of ticks: 3000 ms still gives 3
    // ticks, not 6.
    up.start();
    Loop::instance().advance(3000);
    EXPECT_EQ(up.time, 3);
    EXPECT_EQ(ticks, 3);
    up.stop();
    Loop::instance().advance(3000);
    EXPECT_EQ(up.time, 3);

    // The flag turns the step negative and the last argument is the starting time. In 4000 ms the
    // time goes 2, 1, 0, -1, -2, and completion is reported for each value at or below zero.
    TarnwickTimer down(1000, true, 2);
    EXPECT_EQ(down.precision, -1000);
    int completions = 0;
    down.addEventListener(Event::TIMER_COMPLETE, [&](Event&) { ++completions; });
    down.start();
    Loop::instance().advance(4000);
    EXPECT_EQ(down.time, -2);
    EXPECT_EQ(completions, 3) << "at 0, -1 and -2";
}

TEST_F(TarnwickTimerTest, ResetKeepsTheTimerAndItsPeriod) {
    TarnwickTimer clock;
    clock.start();
    Loop::instance().advance(1600);
    clock.reset();
    EXPECT_EQ(clock.time, 0);
    EXPECT_TRUE(clock.running());
    // At 1600 ms the running period is 600 ms old, and reset() leaves that alone, so 400 ms more
    // completes it. A restarted period would still show 0 here.
    Loop::instance().advance(400);
    EXPECT_EQ(clock.time, 1) << "the next tick comes on the old period";
}

TEST_F(TarnwickTimerTest, ListenerMayDropTheClock) {
    auto clock = std::make_unique<TarnwickTimer>(1000, true, 0);
    int completions = 0;
    // The timer is destroyed inside its own event dispatch, so the tick code must not touch its
    // members after the listener returns. From 0 the tick gives -1, which would otherwise count as
    // a completion.
    clock->addEventListener(Event::TIMER, [&](Event&) { clock.reset(); });
    clock->addEventListener(Event::TIMER_COMPLETE, [&](Event&) { completions++; });
    clock->start();
    Loop::instance().advance(2000);
    EXPECT_FALSE(clock);
    EXPECT_EQ(completions, 0) << "a countdown dropped by its tick listener checks for no completion";
}

} // namespace
} // namespace engine::test
