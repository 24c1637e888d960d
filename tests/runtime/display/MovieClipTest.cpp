// Timelines: playing with the frames of the loop, stopping, jumping, frame scripts and the
// content each frame shows.
#include "tests/support/RuntimeFixture.h"

#include "runtime/display/MovieClip.h"

#include <gmock/gmock.h>

using namespace runtime;
using display::MovieClip;
using ::testing::ElementsAre;

namespace {

// Drives timelines by hand, one loop().nextFrame() at a time, and checks which frame each clip
// stands on afterwards. Clips advance from the moment they are made and need not be on the stage.
// Frames count from 1, and a playing clip goes from its last frame back to the first. Scripts
// report through the fixture's seen list, in the order in which they run.
class MovieClipTest : public runtime::testing::RuntimeFixture {
protected:
    // Notes the frame after each loop step, so the frame the clip started on is not in the list: a
    // clip of three frames standing on 1 gives 2, 3, 1, 2, 3 over five steps.
    std::vector<int> framesOver(MovieClip& clip, int loopFrames) {
        std::vector<int> frames;
        for (int i = 0; i < loopFrames; i++) {
            loop().nextFrame();
            frames.push_back(clip.currentFrame());
        }
        return frames;
    }
};

TEST_F(MovieClipTest, PlaysOneFramePerLoopFrameAndLoopsToTheFirst) {
    auto clip = std::make_shared<MovieClip>(3);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_THAT(framesOver(*clip, 5), ElementsAre(2, 3, 1, 2, 3));
    EXPECT_TRUE(clip->onLastFrame());
}

TEST_F(MovieClipTest, StopHoldsTheFrameAndPlayGoesOn) {
    auto clip = std::make_shared<MovieClip>(4);
    loop().nextFrame();
    clip->stop();
    EXPECT_THAT(framesOver(*clip, 2), ElementsAre(2, 2));
    clip->play();
    EXPECT_THAT(framesOver(*clip, 3), ElementsAre(3, 4, 1));
}

TEST_F(MovieClipTest, SingleFrameClipDoesNotPlay) {
    auto clip = std::make_shared<MovieClip>(1);
    EXPECT_FALSE(clip->isPlaying());
    // Asking a clip with a single frame to play leaves it stopped, since there is nowhere to go.
    clip->play();
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_TRUE(clip->onLastFrame());
}

TEST_F(MovieClipTest, StepAndJump) {
    auto clip = std::make_shared<MovieClip>(5);
    struct Step {
        const char* what;
        std::function<void(MovieClip&)> act;
        int frame;
        bool playing;
    } steps[] = {
        {"nextFrame", [](MovieClip& c) { c.nextFrame(); }, 2, false},
        {"gotoAndStop", [](MovieClip& c) { c.gotoAndStop(5); }, 5, false},
        {"nextFrame on the last", [](MovieClip& c) { c.nextFrame(); }, 5, false},
        {"prevFrame", [](MovieClip& c) { c.prevFrame(); }, 4, false},
        {"gotoAndStop beyond the end", [](MovieClip& c) { c.gotoAndStop(9); }, 5, false},
        {"gotoAndPlay", [](MovieClip& c) { c.gotoAndPlay(2); }, 2, true},
        {"gotoAndStop 1 then prevFrame",
         [](MovieClip& c) {
             c.gotoAndStop(1);
             c.prevFrame();
         },
         1, false},
    };
    // All steps act on one clip, each starting where the last one left it, so their order matters.
    // nextFrame and prevFrame also stop a playing clip, and targets outside the timeline are held
    // at its ends: 9 lands on 5, and going back from 1 stays on 1.
    for (auto& s : steps) {
        s.act(*clip);
        EXPECT_EQ(clip->currentFrame(), s.frame) << s.what;
        EXPECT_EQ(clip->isPlaying(), s.playing) << s.what;
    }
    clip->gotoAndPlay(4);
    EXPECT_THAT(framesOver(*clip, 2), ElementsAre(5, 1));
}

TEST_F(MovieClipTest, FrameScriptsRunEachTimeTheirFrameIsEntered) {
    auto clip = std::make_shared<MovieClip>(3);
    clip->addFrameScript(2, [this] { seen.push_back("script 2"); });
    // The clip stores this script, so capturing a shared_ptr would make the clip own itself; the
    // raw pointer avoids that.
    clip->addFrameScript(3, [this, raw = clip.get()] {
        seen.push_back("script 3");
        raw->stop();
    });
    // Frames 2 and 3 are entered once each; the script on 3 stops the clip, and the two loop steps
    // left run nothing, because a held frame is not entered again.
    framesOver(*clip, 4);
    EXPECT_THAT(seen, ElementsAre("script 2", "script 3"));
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->gotoAndStop(2);
    // A jump runs the script of the frame it lands on within the call itself, without waiting for
    // the loop.
    EXPECT_THAT(seen, ElementsAre("script 2", "script 3", "script 2"));
}

TEST_F(MovieClipTest, FrameContentReplacesTheChildren) {
    auto clip = std::make_shared<MovieClip>(3);
    auto a = box("a", 0, 0, 5, 5), b = box("b", 0, 0, 5, 5), extra = box("extra", 0, 0, 5, 5);
    // Frame 1 is the current one, so its content shows at once, before the loop has moved.
    clip->setFrameContent(1, {a});
    clip->setFrameContent(2, {b, extra});
    ASSERT_EQ(clip->numChildren(), 1u);
    EXPECT_EQ(clip->getChildAt(0), a);
    loop().nextFrame();
    ASSERT_EQ(clip->numChildren(), 2u);
    EXPECT_EQ(clip->getChildAt(0), b);
    EXPECT_EQ(clip->getChildAt(1), extra);
    EXPECT_EQ(a->parent(), nullptr);
    // A frame without content of its own keeps what shows.
    loop().nextFrame();
    EXPECT_EQ(clip->numChildren(), 2u);
    // From frame 3 the clip wraps round to 1, whose content takes the place of b and extra,
    // carried over from frame 2.
    loop().nextFrame();
    ASSERT_EQ(clip->numChildren(), 1u);
    EXPECT_EQ(clip->getChildAt(0), a);
}

TEST_F(MovieClipTest, ErrorInAFrameScriptStopsNeitherTheClipNorOthers) {
    auto bad = std::make_shared<MovieClip>(2);
    auto good = std::make_shared<MovieClip>(2);
    bad->addFrameScript(2, [] { throw std::runtime_error("script broke"); });
    loop().nextFrame();
    EXPECT_EQ(good->currentFrame(), 2);
    // The loop catches what the script throws and logs it, so the error does not reach the caller
    // of nextFrame().
    EXPECT_TRUE(core::Log::contains("Uncaught error in timeline: script broke"));
    loop().nextFrame();
    EXPECT_EQ(bad->currentFrame(), 1);
}

TEST_F(MovieClipTest, DestroyedClipIsLeftAlone) {
    auto clip = std::make_shared<MovieClip>(2);
    auto other = std::make_shared<MovieClip>(2);
    // The loop must neither keep the clip alive nor touch it once it is gone, while the other clip
    // still gets its turn.
    clip.reset();
    loop().nextFrame();
    EXPECT_EQ(other->currentFrame(), 2);
}

} // namespace
