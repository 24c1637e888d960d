// The clip effect: hidden and still until it runs, then played from its first frame to its stop
// frame, where it hides, stops and completes once; a clip shorter than the stop frame loops on.
#include "engine/effects/SceneSWFEffect.h"
#include "runtime/clock/Loop.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "tests/support/CleanEngineTest.h"

#include <memory>

namespace engine::effects {
namespace {

class SceneSWFEffectTest : public engine::test::CleanEngineTest {
protected:
    // The clip is moved to (40, 50) before the effect receives it, so a later position of 0, 0 can
    // only come from the effect. The listener counts into the fixture's completed, which the tests
    // compare.
    std::shared_ptr<SceneSWFEffect> onStage(int frames, int stopFrame) {
        clip = std::make_shared<runtime::display::MovieClip>(frames);
        clip->setPosition(40, 50);
        auto effect = std::make_shared<SceneSWFEffect>(clip, stopFrame);
        effect->addEventListener(runtime::events::Event::COMPLETE, [this](runtime::events::Event&) { ++completed; });
        runtime::clock::Loop::instance().stage().addChild(effect);
        return effect;
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) runtime::clock::Loop::instance().nextFrame();
    }

    std::shared_ptr<runtime::display::MovieClip> clip;
    int completed = 0;
};

TEST_F(SceneSWFEffectTest, KeepsTheClipHiddenAndStillAtItsCornerUntilItRuns) {
    // Built without a stop frame, the effect takes 15.
    EXPECT_EQ(std::make_shared<SceneSWFEffect>(std::make_shared<runtime::display::MovieClip>(30))->stopFrame(), 15);
    auto shown = onStage(30, 15);
    EXPECT_FALSE(clip->visible());
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->x(), 0);
    EXPECT_EQ(clip->y(), 0);
    EXPECT_EQ(clip->parent(), shown.get());
    // Twenty frames go past the stop frame of 15, so a clip that was playing would have completed
    // by now.
    frames(20);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(completed, 0);
}

TEST_F(SceneSWFEffectTest, PlaysFromTheFirstFrameToTheStopFrameThenHidesStopsAndCompletesOnce) {
    auto effect = onStage(30, 15);
    // Moves the clip off frame 1, so that the check after run() proves that run() went back to the
    // start.
    clip->gotoAndStop(7);
    effect->run();
    EXPECT_TRUE(clip->visible());
    EXPECT_EQ(clip->currentFrame(), 1);
    // run() already shows frame 1, so 13 steps reach frame 14, and the 14th step reaches the stop
    // frame.
    frames(13);
    EXPECT_EQ(clip->currentFrame(), 14);
    EXPECT_TRUE(clip->visible());
    EXPECT_EQ(completed, 0);
    frames(1);
    EXPECT_EQ(clip->currentFrame(), 15);
    EXPECT_FALSE(clip->visible());
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(completed, 1);
    frames(30);
    EXPECT_EQ(completed, 1);
    // Runs again from the start.
    effect->run();
    frames(14);
    EXPECT_EQ(completed, 2);
}

TEST_F(SceneSWFEffectTest, AClipShorterThanTheStopFrameLoopsAndNeverCompletes) {
    auto effect = onStage(10, 15);
    effect->run();
    // Four and a half rounds of the ten-frame clip; frame 15 does not exist in it, so nothing ends
    // the loop.
    frames(45);
    EXPECT_TRUE(clip->visible());
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_EQ(completed, 0);
}

} // namespace
} // namespace engine::effects
