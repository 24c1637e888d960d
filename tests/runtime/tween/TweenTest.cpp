// Tweens on the manual clock (24 frames per second: every 125 ms is a frame time): values over
// time, delays, overwriting, killing, callbacks that start and kill tweens, zero durations, code
// domains, plain value tweens and the lifetime of targets.
#include "runtime/tween/Tween.h"
#include "runtime/ResetForTests.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Deferred.h"
#include "runtime/core/Domain.h"
#include "runtime/core/Log.h"
#include "runtime/display/Sprite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace runtime;
using display::Sprite;
using ::testing::ElementsAre;
using tween::Easing;
using tween::Tween;
using tween::TweenOptions;

namespace {

// A fresh loop on the manual clock at 0, an empty log, no code domains, no tweens.
class TweenTest : public ::testing::Test {
protected:
    // The reset comes first, so that the sprite is built against the fresh runtime rather than
    // against what an earlier test left.
    void SetUp() override {
        resetForTests();
        sprite = std::make_shared<Sprite>();
    }
    // Some tests end with a tween still running whose callbacks refer to locals of the test body,
    // as the pulse test does. Those locals are gone by now, so the tweens have to be dropped
    // before the clock moves again.
    void TearDown() override { resetForTests(); }

    // Fetched at each call rather than kept in a field, since several tests reset the loop
    // half-way.
    clock::Loop& loop() { return clock::Loop::instance(); }
    // Runs the loop up to clock time `ms`.
    void at(double ms) { loop().advance(ms - loop().now()); }

    static TweenOptions linear() { return TweenOptions{.ease = Easing::byName("linear")}; }
    // The delay is in seconds while at() takes milliseconds: linearAfter(0.5) waits until at(500)
    // when made at clock time 0.
    static TweenOptions linearAfter(double delay) {
        TweenOptions o = linear();
        o.delay = delay;
        return o;
    }

    // Shared, so that a test can drop its own reference and see whether a tween still holds the
    // target.
    std::shared_ptr<Sprite> sprite;
    // What callbacks of a test saw, in order.
    std::vector<std::string> seen;
};

TEST_F(TweenTest, ValueFollowsTheEasedTimeFraction) {
    struct Case {
        const char* ease;
        std::vector<std::pair<double, double>> xAt; // clock ms -> x
    };
    // The default curve is 1 - (1 - t)^2: at 250 ms, t is 0.25 and x is 100 * (1 - 0.5625) =
    // 43.75. The elastic curve passes its end value on the way, hence 101.5625 at half time.
    const Case cases[] = {
        {"linear", {{0, 0}, {250, 25}, {500, 50}, {750, 75}, {1000, 100}, {1500, 100}}},
        // No ease given: easeOutQuad.
        {"", {{0, 0}, {250, 43.75}, {500, 75}, {750, 93.75}, {1000, 100}}},
        {"easeOutElastic", {{500, 101.5625}, {1000, 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ease);
        // The times in xAt count from 0, so each case needs the clock back at 0.
        loop().reset();
        sprite->setX(0);
        TweenOptions o;
        if (*c.ease) o.ease = Easing::byName(c.ease);
        auto t = Tween::to(sprite, 1.0, {{"x", 100}}, o);
        // The times of a case have to ascend, because at() advances by the difference from the
        // current time.
        for (auto [ms, x] : c.xAt) {
            at(ms);
            EXPECT_NEAR(sprite->x(), x, 1e-9) << "at " << ms << " ms";
            // Progress is the plain fraction of time, not the eased one, and stays at 1 after the
            // end: 1500 ms still gives 1.
            EXPECT_NEAR(t->progress(), std::min(1.0, ms / 1000), 1e-9) << "at " << ms << " ms";
        }
        // The end value is set exactly.
        EXPECT_EQ(sprite->x(), 100);
        EXPECT_FALSE(t->isActive());
    }
}

TEST_F(TweenTest, SeveralPropertiesMoveTogether) {
    sprite->setAlpha(0);
    sprite->setY(10);
    Tween::to(sprite, 0.5, {{"alpha", 1.0}, {"y", 20}}, linear());
    at(250);
    EXPECT_NEAR(sprite->alpha(), 0.5, 1e-9);
    EXPECT_NEAR(sprite->y(), 15, 1e-9);
}

// The first tween runs from 500 to 1000 ms and the second from 1000 to 1500 ms. Making the second
// does not take x from the first, although overwriting is on: a tween still in its delay claims
// nothing.
TEST_F(TweenTest, DelayedTweensOfOnePropertyTakeTheirStartWhenTheDelayEnds) {
    sprite->setX(10);
    Tween::to(sprite, 0.5, {{"x", 50}}, linearAfter(0.5));
    Tween::to(sprite, 0.5, {{"x", -30}}, linearAfter(1.0));
    at(250);
    EXPECT_EQ(sprite->x(), 10); // still waiting
    at(750);
    EXPECT_NEAR(sprite->x(), 30, 1e-9);
    at(1000);
    EXPECT_EQ(sprite->x(), 50);
    // The second started from 50, where the first ended, not from 10.
    at(1250);
    // Half-way from 50 to -30 is 10. A start value read when the tween was made would give -10
    // here.
    EXPECT_NEAR(sprite->x(), 10, 1e-9);
    at(1500);
    EXPECT_EQ(sprite->x(), -30);
}

// The tween to -30 is made first but starts at 1000 ms, the very frame on which the tween to 50
// ends. Were it handled first, it would start from the value one frame earlier, about 46.7, reach
// about 8.3 at 1250 ms instead of 10, and take x before the other could complete.
TEST_F(TweenTest, ATweenEndingAsTheNextStartsEndsFirstWhateverTheOrderOfMaking) {
    sprite->setX(10);
    bool firstCompleted = false;
    Tween::to(sprite, 0.5, {{"x", -30}}, linearAfter(1.0));
    TweenOptions o = linearAfter(0.5);
    o.onComplete = [&] { firstCompleted = true; };
    Tween::to(sprite, 0.5, {{"x", 50}}, o);
    at(1250);
    EXPECT_TRUE(firstCompleted);
    EXPECT_NEAR(sprite->x(), 10, 1e-9);
}

TEST_F(TweenTest, ShakeEndsWhereItStarted) {
    // Four steps of 0.5 s started at once with delays 0, 0.5, 1 and 1.5 s.
    sprite->setX(10);
    double steps[] = {8, 12, 8, 10};
    for (int i = 0; i < 4; i++) {
        TweenOptions o;
        o.delay = 0.5 * i;
        o.ease = Easing::byName("bounce");
        Tween::to(sprite, 0.5, {{"x", steps[i]}}, o);
    }
    std::vector<double> ends;
    for (int i = 1; i <= 4; i++) {
        // Each reading falls on the frame where one step ends and the next begins, so the new
        // step's first update must leave x at the value it starts from.
        at(500.0 * i);
        ends.push_back(sprite->x());
    }
    EXPECT_THAT(ends, ElementsAre(8, 12, 8, 10));
}

TEST_F(TweenTest, FromStartsAtTheGivenValuesAtOnce) {
    sprite->setAlpha(0.8);
    // The current alpha, 0.8, becomes the end value and has to be read before the given 0 is
    // written over it.
    auto t = Tween::from(sprite, 1.0, {{"alpha", 0.0}}, linearAfter(0.5));
    EXPECT_EQ(sprite->alpha(), 0); // before any frame, and while delayed
    at(1000);
    EXPECT_NEAR(sprite->alpha(), 0.4, 1e-9);
    at(1500);
    EXPECT_EQ(sprite->alpha(), 0.8);
}

TEST_F(TweenTest, OverwriteTakesThePropertiesOfRunningTweens) {
    sprite->setPosition(0, 0);
    int firstCompleted = 0;
    TweenOptions o = linear();
    o.onComplete = [&] { firstCompleted++; };
    auto first = Tween::to(sprite, 1.0, {{"x", 100}, {"y", 100}}, o);
    at(500);
    // From here x runs from 50 to 0 over 500 to 1500 ms: 37.5 at 750 ms and 25 at 1000 ms. The
    // first tween loses x only.
    Tween::to(sprite, 1.0, {{"x", 0}}, linear());
    at(750);
    EXPECT_NEAR(sprite->x(), 37.5, 1e-9); // the second, from 50
    EXPECT_NEAR(sprite->y(), 75, 1e-9);   // the first goes on with y
    at(1000);
    EXPECT_EQ(sprite->y(), 100);
    EXPECT_NEAR(sprite->x(), 25, 1e-9); // the first's end did not set x
    // Losing one of its properties does not keep a tween from completing.
    EXPECT_EQ(firstCompleted, 1);
}

TEST_F(TweenTest, ATweenLeftWithNoPropertyIsKilled) {
    int completed = 0;
    TweenOptions o = linear();
    o.onComplete = [&] { completed++; };
    auto first = Tween::to(sprite, 1.0, {{"x", 100}}, o);
    at(250);
    // Having no delay, this tween claims x within the call, so the first is already inactive
    // before another frame runs.
    Tween::to(sprite, 0.1, {{"x", 0}});
    EXPECT_FALSE(first->isActive());
    at(2000);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(sprite->x(), 0);
}

TEST_F(TweenTest, OverwriteOffLeavesOtherTweensAlone) {
    // The later tween is killed half-way; what the earlier one does afterwards shows whether it
    // kept x.
    for (bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite);
        loop().reset();
        sprite->setX(0);
        auto first = Tween::to(sprite, 1.0, {{"x", 100}}, linear());
        at(250);
        TweenOptions o = linear();
        o.overwrite = overwrite;
        auto second = Tween::to(sprite, 1.0, {{"x", -100}}, o);
        // With overwriting, the second goes from 25 towards -100 and a quarter of the way is 25 -
        // 125 * 0.25 = -6.25, where the kill leaves x. Without it, the first still holds x and
        // carries it to 100.
        at(500);
        second->kill();
        at(1000);
        // Inactive in both cases, but for different reasons: killed by the overwrite, or complete
        // at 1000 ms.
        EXPECT_EQ(first->isActive(), false);
        EXPECT_NEAR(sprite->x(), overwrite ? -6.25 : 100, 1e-9);
    }
}

TEST_F(TweenTest, OverwriteSparesOtherTargets) {
    auto other = std::make_shared<Sprite>();
    auto t = Tween::to(other, 1.0, {{"x", 100}}, linear());
    Tween::to(sprite, 1.0, {{"x", 100}}, linear());
    at(500);
    EXPECT_TRUE(t->isActive());
    EXPECT_NEAR(other->x(), 50, 1e-9);
}

TEST_F(TweenTest, KillTweensOfStopsRunningAndWaitingTweensOfThatTargetOnly) {
    auto other = std::make_shared<Sprite>();
    int completed = 0;
    TweenOptions o = linear();
    o.onComplete = [&] { completed++; };
    auto running = Tween::to(sprite, 1.0, {{"x", 100}}, o);
    // The copy shares the counting onComplete, so one counter covers all three tweens. The single
    // completion expected below is that of the other target's tween.
    TweenOptions later = o;
    later.delay = 2;
    auto waiting = Tween::to(sprite, 1.0, {{"y", 100}}, later);
    auto elsewhere = Tween::to(other, 1.0, {{"x", 100}}, o);
    at(500);
    Tween::killTweensOf(sprite);
    EXPECT_FALSE(running->isActive());
    EXPECT_FALSE(waiting->isActive());
    EXPECT_TRUE(elsewhere->isActive());
    at(5000);
    EXPECT_NEAR(sprite->x(), 50, 1e-9);
    EXPECT_EQ(sprite->y(), 0);
    EXPECT_EQ(other->x(), 100);
    EXPECT_EQ(completed, 1);
    // A killed tween keeps the progress it had reached.
    EXPECT_NEAR(running->progress(), 0.5, 1e-9);
}

TEST_F(TweenTest, ARunningTweenKeepsItsTargetAliveAndLetsGoAfterwards) {
    std::weak_ptr<Sprite> weak = sprite;
    auto done = Tween::to(sprite, 0.5, {{"x", 100}});
    sprite.reset();
    at(250);
    EXPECT_FALSE(weak.expired());
    at(500);
    EXPECT_TRUE(weak.expired()); // the handle is still held; the target is not
    EXPECT_FALSE(done->isActive());
}

TEST_F(TweenTest, KillingLetsGoOfTargetAndCallbacks) {
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> weakToken = token;
    std::weak_ptr<Sprite> weakSprite = sprite;
    // The callback holds a copy of the token. After the two resets below, the tween alone keeps
    // token and sprite alive, so both must expire at kill() even though the handle t is still
    // held.
    auto t = Tween::to(sprite, 1.0, {{"x", 100}}, TweenOptions{.onComplete = [token] {}});
    token.reset();
    sprite.reset();
    at(250);
    t->kill();
    EXPECT_TRUE(weakSprite.expired());
    EXPECT_TRUE(weakToken.expired());
}

TEST_F(TweenTest, OnCompleteStartsTheNextTween) {
    TweenOptions o = linear();
    o.onComplete = [this] { Tween::to(sprite, 0.5, {{"x", 0}}, linear()); };
    Tween::to(sprite, 0.5, {{"x", 100}}, o);
    at(500);
    // The tween just started from the callback begins at 100, so it does not disturb the exact end
    // value on this frame.
    EXPECT_EQ(sprite->x(), 100);
    at(750);
    EXPECT_NEAR(sprite->x(), 50, 1e-9);
    at(1000);
    EXPECT_EQ(sprite->x(), 0);
}

TEST_F(TweenTest, APulseStartedFromOnCompleteKeepsTime) {
    // Fade out, and on completion fade in, and so on: each half starts when the last one ends.
    std::function<void(double)> fade = [&](double to) {
        TweenOptions o = linear();
        // The value `to` is copied because the parameter is gone when the callback runs; `fade`
        // can be a reference because it outlives the frames run below.
        o.onComplete = [&, to] {
            seen.push_back(std::to_string(int(loop().now())));
            fade(to == 1 ? 0.2 : 1);
        };
        Tween::to(sprite, 0.5, {{"alpha", to}}, o);
    };
    fade(0.2);
    at(2250);
    EXPECT_THAT(seen, ElementsAre("500", "1000", "1500", "2000"));
    // Alpha is back at 1 at 2000 ms, and half-way from there to 0.2 is 0.6. A frame lost at each
    // hand-over would show here and in the times above.
    EXPECT_NEAR(sprite->alpha(), 0.6, 1e-9);
}

TEST_F(TweenTest, CallbacksRunInOrderAndCompletionOnlyOnce) {
    TweenOptions o = linear();
    o.onStart = [&] { seen.push_back("start x=" + std::to_string(int(sprite->x()))); };
    o.onUpdate = [&] { seen.push_back("update"); };
    // The int conversion cuts off fractions, so "x=100" appears only if the end value is already
    // set in full when onComplete runs.
    o.onComplete = [&] { seen.push_back("complete x=" + std::to_string(int(sprite->x()))); };
    o.delay = 0.25;
    // The 125 ms span three frame steps but give four updates, since the frame that ends the delay
    // counts as one at fraction 0.
    auto t = Tween::to(sprite, 0.125, {{"x", 100}}, o);
    at(5000);
    // Frames at 250, 291.7, 333.3 and 375 ms.
    EXPECT_THAT(seen, ElementsAre("start x=0", "update", "update", "update", "update", "complete x=100"));
    t->kill(); // no effect once complete
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(t->progress(), 1);
}

TEST_F(TweenTest, KillInsideCallbacks) {
    // Declared ahead of the callbacks that refer to them and assigned further down. That works
    // because onUpdate first runs on a frame, not inside Tween::to.
    std::shared_ptr<Tween> self, victim;
    int victimUpdates = 0, selfUpdates = 0;
    TweenOptions v = linear();
    v.onUpdate = [&] { victimUpdates++; };
    v.onComplete = [&] { seen.push_back("victim complete"); };
    TweenOptions s = linear();
    s.onUpdate = [&] {
        if (++selfUpdates == 3) {
            self->kill();   // itself
            victim->kill(); // a tween later in this update
        }
    };
    s.onComplete = [&] { seen.push_back("self complete"); };
    self = Tween::to(sprite, 1.0, {{"x", 100}}, s);
    // The victim gets a sprite of its own; on the shared one it would take x from the first tween.
    // Made second, it is updated second, so the kill on the third frame leaves it with two
    // updates.
    victim = Tween::to(std::make_shared<Sprite>(), 1.0, {{"x", 100}}, v);
    at(2000);
    EXPECT_EQ(selfUpdates, 3);
    EXPECT_EQ(victimUpdates, 2);
    EXPECT_THAT(seen, ElementsAre());
    EXPECT_NEAR(sprite->x(), 12.5, 1e-9); // stopped at the third frame (125 ms)
}

TEST_F(TweenTest, AnExceptionInACallbackEndsThatCallbackOnly) {
    int updates = 0;
    TweenOptions o;
    o.onUpdate = [&] {
        updates++;
        throw std::runtime_error("boom");
    };
    o.onComplete = [&] { seen.push_back("complete"); };
    Tween::to(sprite, 0.25, {{"x", 100}}, o);
    at(1000);
    // A quarter of a second is six frames, and each of them throws. The tween made without delay
    // has no update at time 0.
    EXPECT_EQ(updates, 6);
    EXPECT_THAT(seen, ElementsAre("complete"));
    EXPECT_EQ(sprite->x(), 100);
    EXPECT_TRUE(core::Log::contains("Uncaught error in tween onUpdate: boom"));
}

TEST_F(TweenTest, ZeroDurationCompletesAtTheNextUpdate) {
    sprite->setX(5);
    TweenOptions o;
    o.onComplete = [&] { seen.push_back("complete x=" + std::to_string(int(sprite->x()))); };
    auto t = Tween::to(sprite, 0, {{"x", 40}}, o);
    // Even with no duration, the call itself does not touch the target.
    EXPECT_EQ(sprite->x(), 5);
    loop().nextFrame();
    EXPECT_EQ(sprite->x(), 40);
    EXPECT_EQ(t->progress(), 1);
    loop().advance(1000);
    EXPECT_THAT(seen, ElementsAre("complete x=40"));
}

TEST_F(TweenTest, DelayedCallRunsAtTheFirstFrameAfterItsTime) {
    auto t = Tween::delayedCall(0.3, [&] { seen.push_back(std::to_string(int(loop().now()))); });
    // The call is due at exactly 300 ms, but only frames run it, and the next one is at 333.3 ms.
    at(300); // the last frame was at 291.7 ms
    EXPECT_THAT(seen, ElementsAre());
    EXPECT_TRUE(t->isActive());
    at(1000);
    EXPECT_THAT(seen, ElementsAre("333"));
    EXPECT_FALSE(t->isActive());

    auto killed = Tween::delayedCall(0.1, [&] { seen.push_back("killed"); });
    killed->kill();
    at(2000);
    EXPECT_THAT(seen, ElementsAre("333"));
}

TEST_F(TweenTest, ValueTweenReadsAtTheStartAndSetsEveryStep) {
    double volume = 0.2;
    std::vector<double> set;
    auto getter = [&] { return volume; };
    auto setter = [&](double v) {
        volume = v;
        set.push_back(v);
    };
    TweenOptions o = linear();
    o.delay = 0.5;
    // The getter is read when the delay ends, at 500 ms, so half-way is 0.5. Reading 0.2 at the
    // call would give 0.6.
    auto t = Tween::toValue(getter, setter, 1.0, 1.0, o);
    volume = 0; // changed during the delay: the tween starts from here
    at(1000);
    EXPECT_NEAR(volume, 0.5, 1e-9);
    at(1500);
    EXPECT_EQ(volume, 1);
    EXPECT_EQ(set.size(), 25u); // one per frame from 500 ms to 1500 ms
    EXPECT_EQ(set.back(), 1);
}

TEST_F(TweenTest, AToValueWithoutSetterIsRefused) {
    // A refused tween still comes back as a handle that can be asked, just an inactive one.
    auto t = Tween::toValue([] { return 0.0; }, nullptr, 1.0, 1.0);
    EXPECT_FALSE(t->isActive());
    EXPECT_TRUE(core::Log::contains("tween: Tween::toValue without a getter or a setter; nothing is animated"));
}

TEST_F(TweenTest, UnknownPropertiesAreLoggedAndSkipped) {
    Tween::to(sprite, 0.5, {{"volume", 1.0}, {"x", 100}});
    at(500);
    EXPECT_EQ(sprite->x(), 100);
    EXPECT_TRUE(core::Log::contains("tween: the target has no numeric property \"volume\"; it is not animated"));
}

TEST_F(TweenTest, UnloadingADomainStopsItsTweensOnly) {
    auto d = core::Domain::create("module");
    auto hostSprite = std::make_shared<Sprite>();
    std::shared_ptr<Tween> moduleTween, moduleCall;
    {
        // The module makes the first tween of this loop: the update must not belong to it.
        core::Domain::Scope scope(d);
        TweenOptions o = linear();
        o.onComplete = [&] { seen.push_back("module complete"); };
        moduleTween = Tween::to(sprite, 1.0, {{"x", 100}}, o);
        moduleCall = Tween::delayedCall(0.5, [&] { seen.push_back("module call"); });
    }
    auto hostTween = Tween::to(hostSprite, 1.0, {{"x", 100}}, linear());
    at(250);
    // Unloading takes effect at once, without a frame. It leaves x at 25 and comes before the
    // module's delayed call is due at 500 ms.
    core::Domain::unload(d);
    EXPECT_FALSE(moduleTween->isActive());
    EXPECT_FALSE(moduleCall->isActive());
    at(500);
    EXPECT_NEAR(hostSprite->x(), 50, 1e-9);
    EXPECT_NEAR(sprite->x(), 25, 1e-9);
    at(2000);
    EXPECT_THAT(seen, ElementsAre());
}

TEST_F(TweenTest, CallbacksRunInTheCreatorsDomain) {
    auto d = core::Domain::create("module");
    std::vector<core::DomainId> domains;
    auto record = [&] { domains.push_back(core::Domain::current()); };
    {
        core::Domain::Scope scope(d);
        TweenOptions o;
        o.onStart = record;
        o.onUpdate = record;
        o.onComplete = record;
        Tween::to(sprite, 0, {{"x", 1}}, o);
        Tween::delayedCall(0, record);
    }
    at(1000);
    // Three entries come from the zero-length tween and one from the delayed call. All are
    // recorded after the scope has closed, so the domain must have been remembered at creation.
    EXPECT_THAT(domains, ElementsAre(d, d, d, d));
}

TEST_F(TweenTest, ANewLoopStartsWithoutTweens) {
    std::weak_ptr<Sprite> weak = sprite;
    auto old = Tween::to(sprite, 1.0, {{"x", 100}});
    sprite.reset();
    // The reset alone must kill the tween and release its sprite; the handle `old` is still held.
    // The clock also returns to 0, so the times below count from there.
    clock::Loop::reset();
    EXPECT_FALSE(old->isActive());
    EXPECT_TRUE(weak.expired());
    // The new loop runs tweens too.
    auto s = std::make_shared<Sprite>();
    Tween::to(s, 1.0, {{"x", 100}}, linear());
    at(500);
    EXPECT_NEAR(s->x(), 50, 1e-9);
}

} // namespace
