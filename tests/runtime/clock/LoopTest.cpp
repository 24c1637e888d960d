// The loop on the manual clock: frames at the stage rate, rate changes, the order of a frame
// and a timer due together, scheduled tasks, work posted from another thread, and further
// stages beside the main one.
#include "tests/support/RuntimeFixture.h"

#include "runtime/clock/Timer.h"
#include "runtime/core/Domain.h"
#include "runtime/events/Event.h"

#include <gmock/gmock.h>

#include <thread>

using namespace runtime;
using events::Event;
using ::testing::ElementsAre;

namespace {

// Each test moves the manual clock by hand with advance, nextFrame or runFrame and then compares
// what the callbacks recorded with exact values. Callbacks write into frameTimes or the fixture's
// seen list, so one list shows both what ran and in which order. The usual sequence is to set the
// stage's rate, register listeners or queue work, and only then move time, since nothing queued
// here runs at the moment it is queued.
class LoopTest : public runtime::testing::RuntimeFixture {
protected:
    // Records the clock time of every frame.
    void recordFrames() {
        // The listener reads the clock inside the frame, so the list holds the times frames were
        // due, not the time at which advance ended.
        frameListener =
            stage().addEventListener(Event::ENTER_FRAME, [this](Event&) { frameTimes.push_back(loop().now()); });
    }
    std::vector<double> frameTimes;
    events::ListenerId frameListener = 0;
};

class FrameRateTest : public LoopTest, public ::testing::WithParamInterface<double> {};

// The count must come out exact even when the interval is no whole number: at 7 per second a frame
// is due about every 142.86 ms, and the seventh must still fall within the second.
TEST_P(FrameRateTest, OneSecondHoldsOneFramePerFrameOfTheRate) {
    stage().setFrameRate(GetParam());
    loop().advance(1000);
    EXPECT_EQ(loop().frameCount(), uint64_t(GetParam()));
    // In small steps too.
    for (int i = 0; i < 100; i++) loop().advance(10);
    // Ten-millisecond steps seldom end on a frame, so the part of an interval left over has to
    // carry from one call to the next.
    EXPECT_EQ(loop().frameCount(), 2 * uint64_t(GetParam()));
    EXPECT_DOUBLE_EQ(loop().now(), 2000);
}

// Test names may hold only letters and digits, so the rate goes through int: 30.0 gives
// "30PerSecond", where the double itself would bring in a decimal point.
INSTANTIATE_TEST_SUITE_P(Rates, FrameRateTest, ::testing::Values(30.0, 24.0, 12.0, 60.0, 7.0, 1.0),
                         [](const auto& info) { return std::to_string(int(info.param)) + "PerSecond"; });

TEST_F(LoopTest, FramesFallAtMultiplesOfTheInterval) {
    stage().setFrameRate(20);
    recordFrames();
    // At 20 per second the interval is 50 ms. 49 stops just short of it, and the next single
    // millisecond reaches it, so a frame due exactly at the end of an advance does run.
    loop().advance(49);
    EXPECT_THAT(frameTimes, ElementsAre());
    loop().advance(1);
    loop().advance(120);
    EXPECT_THAT(frameTimes, ElementsAre(50, 100, 150));
    EXPECT_DOUBLE_EQ(loop().now(), 170);
    EXPECT_DOUBLE_EQ(loop().nextFrameTime(), 200);
}

TEST_F(LoopTest, NextFrameMovesTimeToTheNextFrame) {
    stage().setFrameRate(25);
    loop().nextFrame();
    EXPECT_DOUBLE_EQ(loop().now(), 40);
    loop().advance(15);
    // The clock stands at 55 here. The next frame stays on the 40 ms grid at 80 and does not move
    // to 95, one interval from now.
    loop().nextFrame();
    EXPECT_DOUBLE_EQ(loop().now(), 80);
    EXPECT_EQ(loop().frameCount(), 2u);
}

TEST_F(LoopTest, NewRateCountsFromTheLastFrame) {
    stage().setFrameRate(10);
    recordFrames();
    loop().advance(250); // frames at 100 and 200
    stage().setFrameRate(20);
    // The last frame was at 200 and the new interval is 50, so the next is due at 250, which is
    // already the current time. It runs in the following advance, not inside setFrameRate.
    EXPECT_DOUBLE_EQ(loop().nextFrameTime(), 250);
    loop().advance(150);
    EXPECT_THAT(frameTimes, ElementsAre(100, 200, 250, 300, 350, 400));
}

TEST_F(LoopTest, RateChangedDuringAFrameAppliesToTheNextInterval) {
    stage().setFrameRate(10);
    stage().addEventListener(Event::ENTER_FRAME, [this](Event&) {
        // The count already includes the running frame when its listeners are called, so 1 means
        // the first frame, at 100. From there the interval is 250: 350, 600, 850, and 1100 lies
        // past the end.
        if (loop().frameCount() == 1) stage().setFrameRate(4);
    });
    recordFrames();
    loop().advance(1000);
    EXPECT_THAT(frameTimes, ElementsAre(100, 350, 600, 850));
}

TEST_F(LoopTest, FrameRunsBeforeATimerDueAtTheSameTime) {
    stage().setFrameRate(20);
    stage().addEventListener(Event::ENTER_FRAME,
                             [this](Event&) { seen.push_back("frame " + std::to_string(int(loop().now()))); });
    // The handle has to be kept in a variable, because a dropped one cancels its timer.
    auto t = clock::Timer::once(100, [this] { seen.push_back("timer " + std::to_string(int(loop().now()))); });
    loop().advance(100);
    EXPECT_THAT(seen, ElementsAre("frame 50", "frame 100", "timer 100"));
}

TEST_F(LoopTest, ScheduledTasksRunInTimeOrderAndCancelledOnesNever) {
    loop().schedule(30, [this] { seen.push_back("30"); });
    auto cancelled = loop().schedule(20, [this] { seen.push_back("cancelled"); });
    loop().schedule(10, [this] { seen.push_back("10"); });
    // Due at the same time as the first task, so the order between them is the order of
    // scheduling.
    loop().schedule(30, [this] { seen.push_back("30 second"); });
    EXPECT_TRUE(loop().isScheduled(cancelled));
    loop().cancel(cancelled);
    EXPECT_FALSE(loop().isScheduled(cancelled));
    loop().advance(5);
    EXPECT_THAT(seen, ElementsAre());
    loop().advance(30);
    EXPECT_THAT(seen, ElementsAre("10", "30", "30 second"));
}

TEST_F(LoopTest, TaskSeesTheClockAtItsDueTime) {
    // The clock stops at each due time on its way to 500, so the task reads 17 and not the end of
    // the advance.
    loop().schedule(17, [this] { seen.push_back(std::to_string(int(loop().now()))); });
    loop().advance(500);
    EXPECT_THAT(seen, ElementsAre("17"));
}

TEST_F(LoopTest, WorkPostedFromAnotherThreadRunsOnTheLoopThreadOnTheNextTurn) {
    std::thread::id ranOn;
    std::thread worker([&] { loop().post([&] { ranOn = std::this_thread::get_id(); }); });
    worker.join();
    // A default-constructed id stands for no thread, which shows the work has not run yet. Joining
    // the worker first means the post is complete and nothing else touches ranOn.
    EXPECT_EQ(ranOn, std::thread::id());
    // Advancing by 0 runs a turn without moving time.
    loop().advance(0);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(LoopTest, PostedWorkThatPostsWaitsForTheTurnAfter) {
    loop().post([this] {
        seen.push_back("first");
        loop().post([this] { seen.push_back("second"); });
    });
    loop().advance(0);
    EXPECT_THAT(seen, ElementsAre("first"));
    loop().advance(0);
    EXPECT_THAT(seen, ElementsAre("first", "second"));
}

TEST_F(LoopTest, ErrorInPostedWorkIsLoggedAndTheRestRuns) {
    loop().post([] { throw std::runtime_error("posted broke"); });
    loop().post([this] { seen.push_back("ran"); });
    loop().advance(0);
    EXPECT_THAT(seen, ElementsAre("ran"));
    EXPECT_TRUE(core::Log::contains("Uncaught error in posted work: posted broke"));
}

TEST_F(LoopTest, ResetTakesTheOldStageDownWhileTheOldLoopStillRuns) {
    auto child = box("child", 0, 0, 10, 10);
    stage().addChild(child);
    bool sawManualLoop = false;
    child->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) {
        // This runs inside reset, so it sees whether the old loop can still be reached while its
        // stage is being taken down.
        sawManualLoop = clock::Loop::exists() && clock::Loop::instance().clock().isManual();
    });
    clock::Loop::reset();
    EXPECT_TRUE(sawManualLoop);
    EXPECT_EQ(child->stage(), nullptr);
    EXPECT_TRUE(loop().clock().isManual());
    EXPECT_EQ(stage().numChildren(), 0u);
}

TEST_F(LoopTest, TimerLeftFromBeforeAResetCancelsNothingOfTheNewLoop) {
    auto old = std::make_shared<clock::Timer>(100);
    old->start();
    clock::Loop::reset();
    // This task is queued on the new loop before the old timer goes. If the old timer's cancel
    // were matched against the new loop's tasks, it could take this one away.
    loop().schedule(10, [this] { seen.push_back("new loop's task"); });
    old.reset(); // stops the old timer
    loop().advance(20);
    EXPECT_THAT(seen, ElementsAre("new loop's task"));
}

TEST_F(LoopTest, FrameHooksRunAfterEnterFrameInOrder) {
    stage().addEventListener(Event::ENTER_FRAME, [this](Event&) { seen.push_back("enterFrame"); });
    loop().addFrameHook(2, [this] { seen.push_back("hook 2"); });
    // Removal goes by the returned id, not by the order number: the other hook with order 1 stays.
    // Lower numbers run first, whatever the order of adding.
    int removed = loop().addFrameHook(1, [this] { seen.push_back("hook 1 removed"); });
    loop().addFrameHook(1, [this] { seen.push_back("hook 1"); });
    loop().removeFrameHook(removed);
    loop().runFrame();
    EXPECT_THAT(seen, ElementsAre("enterFrame", "hook 1", "hook 2"));
}

// A second window's stage: rendered each frame with its own damage, emptied by a reset, rid of
// an unloaded module's objects, and forgotten once it is gone.
TEST_F(LoopTest, FurtherStageIsRenderedWithItsOwnDamageUntilItGoes) {
    auto second = std::make_shared<display::Stage>(200, 100);
    std::vector<display::Rect> repainted;
    second->setRenderedHandler([&](const display::Rect& r) { repainted.push_back(r); });
    loop().addStage(second);
    loop().addStage(second); // once is enough
    EXPECT_EQ(loop().stages().size(), 1u);

    loop().nextFrame();
    ASSERT_EQ(repainted.size(), 1u) << "its first frame paints it whole";
    EXPECT_EQ(repainted[0], (display::Rect{0, 0, 200, 100}));
    auto b = box("b", 10, 10, 20, 20);
    second->addChild(b);
    loop().nextFrame();
    ASSERT_EQ(repainted.size(), 2u);
    EXPECT_TRUE(repainted[1].contains(10, 10) && repainted[1].width < 40) << "only what changed";
    loop().nextFrame();
    EXPECT_EQ(repainted.size(), 2u) << "a still stage composes nothing";

    loop().removeStage(second.get());
    // The change damages the stage, but the loop no longer renders it, so the count of repaints
    // stays at 2.
    b->setX(50);
    loop().nextFrame();
    EXPECT_EQ(repainted.size(), 2u);
    loop().addStage(second);
    // This drops the last owner, so the entry added just above must vanish by itself, and the next
    // frame has to cope with that.
    second.reset();
    EXPECT_TRUE(loop().stages().empty()) << "the loop does not keep a stage alive";
    loop().nextFrame();
}

TEST_F(LoopTest, FurtherStageLosesAnUnloadedModulesObjectsAndIsEmptiedByAReset) {
    auto second = std::make_shared<display::Stage>(200, 100);
    loop().addStage(second);
    second->addChild(box("host's", 0, 0, 10, 10));
    core::DomainId domain = core::Domain::create("a module");
    {
        // Objects made while the scope is open belong to the module, so the box has to be created
        // inside it for unload to take it off the stage.
        core::Domain::Scope scope(domain);
        second->addChild(box("module's", 20, 0, 10, 10));
    }
    core::Domain::unload(domain);
    ASSERT_EQ(second->numChildren(), 1u);
    EXPECT_EQ(second->getChildAt(0)->name(), "host's");

    bool left = false;
    second->getChildAt(0)->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { left = true; });
    clock::Loop::reset();
    EXPECT_TRUE(left);
    EXPECT_EQ(second->numChildren(), 0u);
    EXPECT_TRUE(loop().stages().empty());
}

} // namespace
