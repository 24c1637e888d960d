// Timers on the manual clock: ticks, repeat counts, completion, stopping and resetting from
// their own listeners, delay 0, and handles that cancel when dropped.
#include "tests/support/RuntimeFixture.h"

#include "runtime/clock/Timer.h"

#include <gmock/gmock.h>

using namespace runtime;
using clock::Timer;
using events::Event;
using ::testing::ElementsAre;

namespace {

// Each test starts a timer, moves the manual clock and compares the recorded ticks, with their
// counts and times, to an exact list. Ticks come only while advance runs, never from within start,
// and the clock then shows the tick's own due time. Timers are held by smart pointers, and letting
// go of the last one cancels what is pending.
class TimerTest : public runtime::testing::RuntimeFixture {
protected:
    // Records "tick <count> @<time>" and "complete @<time>".
    void record(Timer& t) {
        // The timer is captured by reference. A shared_ptr captured here would be held by the
        // timer's own listener, and the timer would then keep itself alive.
        t.addEventListener(Event::TIMER, [this, &t](Event&) {
            seen.push_back("tick " + std::to_string(t.currentCount()) + " @" + std::to_string(int(loop().now())));
        });
        t.addEventListener(Event::TIMER_COMPLETE,
                           [this](Event&) { seen.push_back("complete @" + std::to_string(int(loop().now()))); });
    }
};

TEST_F(TimerTest, OneShotTicksOnceThenCompletes) {
    auto t = std::make_shared<Timer>(100, 1);
    record(*t);
    t->start();
    EXPECT_TRUE(t->running());
    loop().advance(99);
    EXPECT_THAT(seen, ElementsAre());
    loop().advance(500);
    EXPECT_THAT(seen, ElementsAre("tick 1 @100", "complete @100"));
    EXPECT_FALSE(t->running());
}

TEST_F(TimerTest, RepeatCountLimitsTheTicks) {
    auto t = std::make_shared<Timer>(100, 3);
    record(*t);
    t->start();
    loop().advance(1000);
    EXPECT_THAT(seen, ElementsAre("tick 1 @100", "tick 2 @200", "tick 3 @300", "complete @300"));
    EXPECT_EQ(t->currentCount(), 3);
}

TEST_F(TimerTest, RepeatCountZeroRunsForEver) {
    auto t = std::make_shared<Timer>(30);
    t->start();
    loop().advance(1000);
    // Ticks fall at 30, 60 and so on up to 990, which makes 33; the next would be at 1020.
    EXPECT_EQ(t->currentCount(), 33);
    EXPECT_TRUE(t->running());
}

TEST_F(TimerTest, StopInsideItsOwnListenerStopsIt) {
    auto t = std::make_shared<Timer>(50);
    t->addEventListener(Event::TIMER, [this, &t](Event&) {
        seen.push_back("tick " + std::to_string(t->currentCount()));
        // The stop comes while the tick is being dispatched, so the timer must not go on to a
        // third one afterwards.
        if (t->currentCount() == 2) t->stop();
    });
    t->start();
    loop().advance(1000);
    EXPECT_THAT(seen, ElementsAre("tick 1", "tick 2"));
    EXPECT_FALSE(t->running());
}

TEST_F(TimerTest, ResetInsideItsOwnListenerStopsItAndClearsTheCount) {
    auto t = std::make_shared<Timer>(50, 5);
    record(*t);
    // Added after the recording listener, so "tick 2" is written before the reset clears the
    // count. No completion follows, as the timer never reached its five ticks.
    t->addEventListener(Event::TIMER, [&t](Event&) {
        if (t->currentCount() == 2) t->reset();
    });
    t->start();
    loop().advance(1000);
    EXPECT_THAT(seen, ElementsAre("tick 1 @50", "tick 2 @100"));
    EXPECT_EQ(t->currentCount(), 0);
    EXPECT_FALSE(t->running());
    // Started again it counts from zero, one delay from now.
    seen.clear();
    // The clock stands at 1000, so the first new tick is due at 1050.
    t->start();
    loop().advance(60);
    EXPECT_THAT(seen, ElementsAre("tick 1 @1050"));
}

TEST_F(TimerTest, StoppedTimerResumesWithAFullDelayAndKeepsItsCount) {
    auto t = std::make_shared<Timer>(100, 3);
    record(*t);
    t->start();
    loop().advance(150);
    t->stop();
    loop().advance(500);
    // Stopped at 150, halfway to the second tick, and started again at 650. The half already
    // waited is lost, so the tick comes at 750 and not at 700, and only two of the three remain.
    t->start();
    loop().advance(1000);
    EXPECT_THAT(seen, ElementsAre("tick 1 @100", "tick 2 @750", "tick 3 @850", "complete @850"));
}

TEST_F(TimerTest, DelayZeroFiresOnTheNextTurnNotAtStart) {
    auto t = std::make_shared<Timer>(0, 1);
    record(*t);
    t->start();
    EXPECT_THAT(seen, ElementsAre());
    loop().advance(0);
    EXPECT_THAT(seen, ElementsAre("tick 1 @0", "complete @0"));
}

TEST_F(TimerTest, RepeatingDelayZeroDoesNotStarveFrames) {
    stage().setFrameRate(30);
    auto t = std::make_shared<Timer>(0);
    t->start();
    // If the timer were due again at the same instant, the clock could never move on to a frame.
    // Frames fall at about 33.3, 66.7 and 100.
    loop().advance(100);
    EXPECT_EQ(loop().frameCount(), 3u);
    // Due again a millisecond after each firing: at 0, 1, ..., 100.
    EXPECT_EQ(t->currentCount(), 101);
}

TEST_F(TimerTest, OnceHandleCancelsWhenDroppedOrReset) {
    auto kept = Timer::once(10, [this] { seen.push_back("kept"); });
    auto reset = Timer::once(10, [this] { seen.push_back("reset"); });
    // The returned handle is a temporary that dies at the end of this statement, which cancels the
    // call.
    Timer::once(10, [this] { seen.push_back("dropped"); });
    // The arrow calls the timer's own reset; the handle itself stays held.
    reset->reset();
    loop().advance(20);
    EXPECT_THAT(seen, ElementsAre("kept"));
}

TEST_F(TimerTest, DestroyedTimerNeverFires) {
    auto t = std::make_shared<Timer>(10);
    record(*t);
    t->start();
    // The dot drops the only owner, so destruction has to withdraw the tick still pending.
    t.reset();
    loop().advance(100);
    EXPECT_THAT(seen, ElementsAre());
}

} // namespace
