// The transition player: the registry and its fallback, durations, the order of run, updates
// and completion, completion handlers, interruption, snapshots and scaling.
#include "tests/engine/transitions/TransitionFixture.h"

#include "engine/transitions/RippleTransition.h"
#include "runtime/display/Shape.h"

#include <cmath>
#include <limits>
#include <vector>

namespace engine::transitions::test {
namespace {

// Records what the player asks of it; completes at its `finishAt`-th update.
class SpyTransition : public core::TransitionBase {
public:
    // The log is kept by reference and written on each call, so it has to outlive the spy.
    explicit SpyTransition(std::vector<std::string>& log) : TransitionBase("Spy"), log_(log) {}
    void run() override {
        // The same object is played more than once. Without this reset a second run would count on
        // from finishAt, and the equality test in update() would never hold again.
        updates = 0;
        log_.push_back("run");
    }
    void update() override {
        // The frame number goes into the log so that a test can check which frame made the update,
        // not just how many there were.
        log_.push_back("update " + std::to_string(runtime::clock::Loop::instance().frameCount()));
        // complete() calls back into stop() on this object, so "stop" lands in the log right
        // behind the update that finished the run.
        if (++updates == finishAt) transitionManager()->complete();
    }
    void stop() override { log_.push_back("stop"); }
    int finishAt = 3, updates = 0;

private:
    std::vector<std::string>& log_;
};

class TransitionManagerTest : public TransitionFixture {
protected:
    // A non-null starting value for a recorded event pointer, so that a null seen later must have
    // come from the handler.
    runtime::events::Event dummy{"none"};
    // The base SetUp has to run first, because it creates the manager whose registry receives the
    // spy.
    void SetUp() override {
        TransitionFixture::SetUp();
        spy = std::make_shared<SpyTransition>(log);
        manager->transitions().registerTransition("spy", spy);
    }
    std::vector<std::string> log;
    std::shared_ptr<SpyTransition> spy;
};

TEST_F(TransitionManagerTest, RegistryHoldsTheSevenTransitionsInOrderUnderTheirNames) {
    Transitions registry;
    const std::vector<std::pair<std::string, std::string>> expected = {{"crossFade", "Cross-Fade"},
                                                                       {"fadeToBlack", "Fade-thru-Black"},
                                                                       {"slideLeftSplit", "Slide-Left (Split)"},
                                                                       {"flipPlane", "3d View Flip (Vertical)"},
                                                                       {"pageTurn", "3d Page Turn (Horizontal)"},
                                                                       {"pageTurnV", "3d Page Turn (Vertical)"},
                                                                       {"ripple", "Ripple"}};
    // A fatal check, since the loop below indexes names() by the expected size.
    ASSERT_EQ(registry.names().size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(registry.names()[i], expected[i].first);
        ASSERT_NE(registry.lookup(expected[i].first), nullptr);
        EXPECT_EQ(registry.lookup(expected[i].first)->name(), expected[i].second);
    }
    EXPECT_EQ(registry.lookup("CrossFade"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(registry.manager(), nullptr);
    EXPECT_EQ(manager->transitions().manager(), manager.get());
}

TEST_F(TransitionManagerTest, ANameThatIsNotRegisteredPlaysCrossFade) {
    // The name a new manager starts with is itself unregistered, so playing without choosing a
    // name already takes the fallback.
    EXPECT_EQ(manager->currentTransition(), "splitSlide");
    manager->doTransition(before, after);
    EXPECT_EQ(manager->playingTransition()->name(), "Cross-Fade") << "the manager's own first name";
    // Near misses of real names: a typing error, a wrong case, a trailing space. The lookup
    // neither trims nor folds case.
    for (const char* name : {"", "splitSlide", "crossFase", "CrossFade", "ripple ", "PAGETURN"}) {
        play(name);
        EXPECT_EQ(manager->playingTransition()->name(), "Cross-Fade") << '"' << name << '"';
    }
    // A registered name still plays itself after a row of fallbacks, so the fallback does not
    // stick.
    play("pageTurnV");
    EXPECT_EQ(manager->playingTransition()->name(), "3d Page Turn (Vertical)");
}

TEST_F(TransitionManagerTest, DurationsAreWholeMillisecondsOfTheTimeWhereTheTimeCounts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double seconds;
        // The ripple lasts four times the transition time, and the product is cut to whole
        // milliseconds only at the end: 0.00099 s is 0.99 ms, cut to 0, but four times that is
        // 3.96 ms, cut to 3 and not 4 * 0. NaN gives 0, and a negative time stays negative.
        int64_t byTime, ripple;
    } cases[] = {{0.5, 500, 2000},     {1, 1000, 4000}, {0.0015, 1, 6}, {0.00099, 0, 3},
                 {2.0009, 2000, 8003}, {nan, 0, 0},     {0, 0, 0},      {-0.25, -250, -1000}};
    for (auto c : cases) {
        SCOPED_TRACE("transitionTime " + std::to_string(c.seconds));
        auto durationOf = [&](const char* name) {
            play(name, c.seconds);
            return dynamic_cast<core::TransitionBase*>(manager->playingTransition())->duration();
        };
        EXPECT_EQ(durationOf("crossFade"), c.byTime);
        EXPECT_EQ(durationOf("fadeToBlack"), c.byTime);
        EXPECT_EQ(durationOf("flipPlane"), c.byTime);
        EXPECT_EQ(durationOf("ripple"), c.ripple);
        // These last three have fixed lengths and ignore the transition time, even when it is
        // zero, negative or NaN.
        EXPECT_EQ(durationOf("slideLeftSplit"), 2000);
        EXPECT_EQ(durationOf("pageTurn"), 1700);
        EXPECT_EQ(durationOf("pageTurnV"), 1700);
    }
}

TEST_F(TransitionManagerTest, UpdatesBeginOnTheFrameAfterTheStartOneAFrame) {
    // Started from inside a frame: that frame does not update it.
    spy->finishAt = 2;
    // The hook starts the spy inside frame 2. Frames 3 and 4 then give the two updates that
    // finishAt asks for.
    loop().addFrameHook(-1, [&] {
        if (loop().frameCount() == 2) play("spy");
    });
    loop().nextFrame();
    loop().nextFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"run"}));
    loop().nextFrame();
    loop().nextFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"run", "update 3", "update 4", "stop"})) << "completion ends the run";
    // Started between frames: the next frame updates it.
    log.clear();
    play("spy");
    EXPECT_EQ(log, (std::vector<std::string>{"run"}));
    loop().nextFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"run", "update 5"}));
}

TEST_F(TransitionManagerTest, CompleteStopsClearsAndHidesBeforeTheHandlersRunWithNull) {
    // Without a drawing of the manager's own, the empty() check in the handler would hold even if
    // nothing ever cleared the graphics.
    manager->graphics().beginFill(0xFF0000);
    manager->graphics().drawRect(0, 0, 10, 10);
    int calls = 0;
    const runtime::events::Event* seenEvent = &dummy;
    manager->addCompleteHandler([&](const runtime::events::Event* e) {
        calls++;
        seenEvent = e;
        EXPECT_FALSE(manager->visible());
        EXPECT_FALSE(manager->playing());
        EXPECT_TRUE(manager->graphics().empty());
        EXPECT_EQ(manager->numChildren(), 0u) << "the transition's layers are gone";
    });
    play("crossFade", 0.05);
    EXPECT_TRUE(manager->visible());
    // The play lasts 50 ms, so the frame at 50 ms has t = 50 / 50 = 1 and still draws. Only the
    // frame at 60 ms, past the duration, completes it.
    at(50);
    EXPECT_EQ(calls, 0) << "t = 1 exactly is still drawn";
    EXPECT_TRUE(manager->playing());
    EXPECT_EQ(manager->numChildren(), 1u);
    at(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenEvent, nullptr) << "transitions complete without an event";
    at(200);
    EXPECT_EQ(calls, 1) << "no updates after completion";
    runtime::events::Event done("done");
    manager->addCompleteHandler([&](const runtime::events::Event*) {});
    // Nothing plays any more, yet a direct call still runs the handlers and hands them the event
    // it was given.
    manager->complete(&done);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seenEvent, &done);
}

TEST_F(TransitionManagerTest, HandlersRunInOrderOverTheListAsItStoodAtTheStart) {
    std::vector<std::string> calls;
    // The ids are declared ahead of the handlers and captured by reference, because a handler's
    // own id is known only after addCompleteHandler returns. A copy would still hold 0.
    TransitionManager::HandlerId a = 0, b = 0, c = 0;
    a = manager->addCompleteHandler([&](const runtime::events::Event*) {
        calls.push_back("a");
        manager->removeCompleteHandler(a); // itself
        manager->removeCompleteHandler(b); // the next one
        if (!c) c = manager->addCompleteHandler([&](const runtime::events::Event*) { calls.push_back("c"); });
    });
    b = manager->addCompleteHandler([&](const runtime::events::Event*) { calls.push_back("b"); });
    manager->addCompleteHandler([&](const runtime::events::Event*) { calls.push_back("d"); });
    // The list at the start is a, b, d. A handler removed during the pass is skipped if its turn
    // has not come, and one added during the pass waits for the next.
    manager->complete();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "d"})) << "b removed before its turn, c added during";
    calls.clear();
    // The changes made during the first pass now show: a and b are gone, and c follows d because
    // it was added last.
    manager->complete();
    EXPECT_EQ(calls, (std::vector<std::string>{"d", "c"}));
    manager->removeCompleteHandler(12345); // absent: nothing
    manager->removeCompleteHandler(a);
}

TEST_F(TransitionManagerTest, AHandlerMayStartTheNextTransition) {
    int completions = 0;
    manager->addCompleteHandler([&](const runtime::events::Event*) {
        // The ripple's completion runs this handler too, so without the count each completion
        // would start another ripple.
        if (++completions == 1) play("ripple", 0.05);
    });
    play("crossFade", 0.05);
    at(60);
    EXPECT_EQ(completions, 1);
    // Hiding comes before the handlers. If the manager hid itself after them, the transition
    // started here would play unseen.
    EXPECT_TRUE(manager->visible());
    EXPECT_TRUE(manager->playing());
    EXPECT_EQ(manager->playingTransition()->name(), "Ripple");
    // play() in the handler moved the fixture's start, so these 300 ms count from the ripple's
    // start. It lasts 4 * 50 = 200 ms.
    at(300);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(manager->visible());
}

TEST_F(TransitionManagerTest, ZeroAndNegativeTimesCompleteAtTheFirstUpdate) {
    int completions = 0;
    manager->addCompleteHandler([&](const runtime::events::Event*) { completions++; });
    // 0.0004 s is 0.4 ms, which is cut to a duration of 0 like the zero itself.
    for (double seconds : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), 0.0004}) {
        SCOPED_TRACE(seconds);
        int was = completions;
        play("fadeToBlack", seconds);
        loop().nextFrame();
        EXPECT_EQ(completions, was + 1);
        EXPECT_FALSE(manager->visible());
    }
    // An update within the very millisecond of the start: 0 of 0 ms is over, not drawn.
    play("crossFade", 0);
    // runFrame() turns a frame without moving the clock, unlike nextFrame(), so the elapsed time
    // is 0.
    loop().runFrame();
    EXPECT_EQ(now(), start);
    // Four completions from the loop and one from this play.
    EXPECT_EQ(completions, 5);
    EXPECT_EQ(manager->numChildren(), 0u);
}

TEST_F(TransitionManagerTest, AStartDuringAPlayStopsTheRunningOneWithoutCompletingIt) {
    int completions = 0;
    manager->addCompleteHandler([&](const runtime::events::Event*) { completions++; });
    play("spy");
    // One update of the three the spy needs, so it is still running when the next play begins.
    loop().nextFrame();
    play("pageTurn");
    EXPECT_EQ(log, (std::vector<std::string>{"run", "update 1", "stop"}));
    at(100);
    EXPECT_EQ(manager->numChildren(), 2u) << "base picture and page";
    auto* ripple = dynamic_cast<RippleTransition*>(play("ripple"));
    EXPECT_EQ(manager->numChildren(), 1u) << "only the ripple's layer: no stale picture";
    at(100);
    ASSERT_NE(ripple->ripple(), nullptr);
    // A borrowed pointer, good only while the ripple plays. It must not be read after the next
    // play() has made the ripple let go of its water.
    const runtime::bitmap::WaterRipple* water = ripple->ripple();
    EXPECT_TRUE(water->running());
    play("crossFade");
    EXPECT_EQ(ripple->ripple(), nullptr) << "an interrupted ripple releases its water";
    EXPECT_EQ(manager->numChildren(), 1u);
    // The play lasts 1000 ms and the frame at exactly 1000 still draws, so completion falls on the
    // one at 1010.
    at(1010);
    EXPECT_EQ(completions, 1) << "only the last one completes";
}

TEST_F(TransitionManagerTest, ARunThatEndsEarlyLeavesNothingAttached) {
    int completions = 0;
    manager->addCompleteHandler([&](const runtime::events::Event*) { completions++; });
    for (const char* name :
         {"crossFade", "fadeToBlack", "slideLeftSplit", "flipPlane", "pageTurn", "pageTurnV", "ripple"}) {
        SCOPED_TRACE(name);
        // Completed from outside in mid-run: the handlers run, and the next transition shows
        // no picture of this one.
        play(name);
        // 100 ms is well inside even the shortest play here, the 1000 ms ones.
        at(100);
        ASSERT_GT(manager->numChildren(), 0u);
        const int was = completions;
        manager->complete();
        EXPECT_EQ(completions, was + 1);
        EXPECT_EQ(manager->numChildren(), 0u);
        EXPECT_FALSE(manager->playing());
        // Stopped in mid-run: nothing attached stays, the container hides, and it never completes.
        play(name);
        at(100);
        manager->stop();
        EXPECT_EQ(manager->numChildren(), 0u);
        EXPECT_FALSE(manager->visible());
        EXPECT_FALSE(manager->playing());
        // Later than the longest play, the ripple's 4000 ms, would have ended, so a late
        // completion would have shown up.
        at(5000);
        EXPECT_EQ(completions, was + 1);
    }
    manager->stop(); // nothing plays: nothing happens
    // One for each of the seven names, from complete(); the stops added none.
    EXPECT_EQ(completions, 7);
}

TEST_F(TransitionManagerTest, SnapshotsHaveTheStageSizeAndTheContainerScalesThemOntoItsRectangle) {
    auto half = std::make_shared<TransitionManager>(10, 5, W / 2, H / 2);
    stage().addChild(half);
    EXPECT_EQ(half->width(), W / 2);
    auto source = std::make_shared<runtime::display::Shape>();
    source->setPosition(300, 300); // its place on the stage does not count
    source->graphics().beginFill(0x00FF00);
    source->graphics().drawRect(2, 3, 4, 5);
    stage().addChild(source);
    // The snapshot is 96 by 60 for a container of 48 by 30, so the source is drawn at scale 2. Its
    // rectangle, x 2 to 6 and y 3 to 8, covers pixels 4 to 11 across and 6 to 15 down, which the
    // corner checks below pin.
    BitmapDataPtr shot = half->drawBitmapClean(*source);
    EXPECT_EQ(shot->width(), W);
    EXPECT_EQ(shot->height(), H);
    EXPECT_EQ(shot->getPixel32(0, 0), 0u) << "transparent where nothing is drawn";
    EXPECT_EQ(shot->getPixel32(4, 6), 0xFF00FF00u) << "scaled twice from its own origin";
    EXPECT_EQ(shot->getPixel32(11, 15), 0xFF00FF00u);
    EXPECT_EQ(shot->getPixel32(12, 16), 0u);

    half->doTransition(shot, shot);
    EXPECT_DOUBLE_EQ(half->scaleX(), 0.5);
    EXPECT_DOUBLE_EQ(half->scaleY(), 0.5);
    EXPECT_EQ(half->width(), W / 2) << "the logical size, whatever is drawn";
    // Writing the size only stores it; the scale is worked out anew at the next doTransition().
    half->setWidth(70);
    half->setHeight(20);
    EXPECT_EQ(half->width(), 70);
    EXPECT_DOUBLE_EQ(half->scaleX(), 0.5) << "writing the size does not scale";
    double tweened = 0;
    EXPECT_TRUE(half->getTweenProperty("width", tweened));
    EXPECT_EQ(tweened, 70);
    // Completing hides the container, so the visible() check below shows that the new start brings
    // it back.
    half->complete();
    stage().resize(2 * W, 2 * H);
    half->doTransition(shot, shot);
    EXPECT_TRUE(half->visible());
    EXPECT_DOUBLE_EQ(half->scaleX(), 70.0 / (2 * W)) << "the stage's size at that moment";

    // This manager was never added to a stage, so it has no stage size to take a snapshot at.
    TransitionManager loose(0, 0, 10, 10);
    EXPECT_THROW(loose.drawBitmapClean(*source), std::logic_error);
    EXPECT_THROW(manager->doTransition(nullptr, after), std::invalid_argument);
}

} // namespace
} // namespace engine::transitions::test
