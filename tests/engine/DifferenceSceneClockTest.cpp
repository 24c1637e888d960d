// The scene's clock: the time allowed by difficulty, the time left it writes, and the timeout.
#include "tests/engine/PlayHarness.h"

namespace engine::test {
namespace {

using runtime::clock::Loop;

// Runs a scene without patches, as only its timer matters here. Tests set the difficulty variables
// first, call beginShowingScene, which reads them, and then move the clock in whole seconds or
// write timer.time to skip ahead.
class SceneClockTest : public PlayHarness {
protected:
    void show(const std::string& timeBonus) {
        useDocument(imageSet({}), "", timeBonus);
        buildScreen(11, 10, 1002, 500);
        showScene(0, picture(500, 500), {});
        // OPEN_ENDED with a minimum of 0 lets "timeUp" be called with or without arguments.
        core::ActionManager::registerAction(
            "timeUp", core::ActionCallback::make(0, core::ActionCallback::OPEN_ENDED,
                                                 [this](const auto& args) { timeouts.push_back(args); }));
    }
    // One entry per call, holding that call's arguments.
    std::vector<std::vector<std::string>> timeouts;
};

TEST_F(SceneClockTest, TimeAllowedByDifficultyLevel) {
    struct Case {
        int level;
        double allowed;
        const char* hintsOn;
    } cases[] = {{0, 150, "true"}, {1, 120, "true"}, {2, 90, "true"}, {3, 77, "false"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        startOver();
        show("");
        GameState::set("difficultyLevel", c.level);
        // 77 and "false" differ from what levels 0 to 2 write, so the table shows that those
        // levels overwrite both and level 3 leaves both alone.
        GameState::set("timeAllowed", 77);
        GameState::set("hintsOn", "false");
        scene->beginShowingScene();
        EXPECT_EQ(GameState::getNumber("timeAllowed"), c.allowed);
        EXPECT_EQ(GameState::getText("hintsOn"), c.hintsOn);
        EXPECT_EQ(GameState::getNumber("timeLeft"), 1);
        EXPECT_EQ(GameState::getNumber("secondsLeft"), c.allowed);
    }
}

TEST_F(SceneClockTest, TimeoutRunsOnceThroughTheRegistryAndStopsTheClock) {
    show("<timeBonus onTimeout=\"timeUp,{gameName};timeUp\"/>");
    GameState::set("gameName", "marsh");
    GameState::set("difficultyLevel", 2);
    scene->beginShowingScene();
    // Two seconds short of the 90 allowed. The ticks then reach 89, 90 and 91: at 90 nothing is
    // left but there is no timeout yet, which comes only once the limit is passed.
    scene->timer.time = 88;
    Loop::instance().advance(1000);
    EXPECT_EQ(GameState::getNumber("timeLeft"), 1 - 89.0 / 90);
    Loop::instance().advance(1000);
    EXPECT_EQ(GameState::getNumber("timeLeft"), 0);
    EXPECT_EQ(GameState::getNumber("secondsLeft"), 0);
    EXPECT_TRUE(timeouts.empty());
    Loop::instance().advance(1000);
    EXPECT_EQ(timeouts, (std::vector<std::vector<std::string>>{{"marsh"}, {}}));
    EXPECT_FALSE(scene->timer.running());
    Loop::instance().advance(5000);
    // Still the two actions of the single timeout.
    EXPECT_EQ(timeouts.size(), 2u);
}

TEST_F(SceneClockTest, TimeIsTruncatedToWholeSeconds) {
    show("<timeBonus onTimeout=\"timeUp\"/>");
    GameState::set("difficultyLevel", 2);
    scene->beginShowingScene();
    scene->timer.time = 89.75; // a miss penalty of 0.75 s
    // 89.75 + 1 = 90.75 counts as 90, which is not over the limit: no seconds left, and no
    // timeout.
    Loop::instance().advance(1000);
    EXPECT_EQ(GameState::getNumber("secondsLeft"), 0);
    EXPECT_TRUE(timeouts.empty());
}

TEST_F(SceneClockTest, WithoutOnTimeoutTheClockRunsOn) {
    show("<timeBonus active=\"true\"/>");
    GameState::set("difficultyLevel", 2);
    scene->beginShowingScene();
    scene->timer.time = 95;
    Loop::instance().advance(2000);
    EXPECT_TRUE(scene->timer.running());
    EXPECT_EQ(scene->timer.time, 97);
    // 96 and 97 are over the limit and write nothing, so the 90 written when the scene began
    // stays.
    EXPECT_EQ(GameState::getNumber("secondsLeft"), 90) << "the last value written within the limit";
}

TEST_F(SceneClockTest, NoTimeAllowedLeavesNoTime) {
    show("<timeBonus onTimeout=\"timeUp\"/>");
    GameState::set("difficultyLevel", 5);
    GameState::set("timeAllowed", 0);
    scene->beginShowingScene();
    // Nothing allowed gives 0, not the result of dividing by zero. Time 0 is not over a limit of
    // 0, so the timeout waits for the first tick.
    EXPECT_EQ(GameState::getNumber("timeLeft"), 0);
    EXPECT_EQ(GameState::getNumber("secondsLeft"), 0);
    Loop::instance().advance(1000);
    EXPECT_EQ(timeouts.size(), 1u);
}

TEST_F(SceneClockTest, NegativeTimeAllowedTimesOutAtOnce) {
    show("<timeBonus onTimeout=\"timeUp\"/>");
    GameState::set("difficultyLevel", 5);
    GameState::set("timeAllowed", -5);
    // Time 0 is already over -5, so the timeout runs inside this call, before the clock moves.
    scene->beginShowingScene();
    EXPECT_EQ(timeouts.size(), 1u);
    EXPECT_FALSE(scene->timer.running());
}

} // namespace
} // namespace engine::test
