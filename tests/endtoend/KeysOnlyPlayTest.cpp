// The sample game played with the arrow keys and Enter alone by the real DESKTOP host without a
// window: --config gives the generated configuration with the emulated pointer switched on.
// The pointer is moved onto "Play" on the main menu, onto the first level of "chooseLevel" and
// over every normal patch of scene 0, Enter standing for the click each time; the scene is
// completed by those finds, never by the cheat key. During the whole-screen change into the
// first scene the emulated pointer and the touch keys act as the key N does: they move, and
// their Enter clicks.
#include "tests/endtoend/support/GameContent.h"
#include "tests/endtoend/support/HeadlessHost.h"
#include "tests/support/EmulationConfig.h"
#include "tests/support/PointerPath.h"

#include <gtest/gtest.h>

namespace endtoend {
namespace {
using runtime::testing::EmulationConfig;
using runtime::testing::PointerPath;

class KeysOnlyPlayTest : public ::testing::Test {
protected:
    // The host's options that give it the configuration with the emulated pointer.
    HeadlessHost::Options emulated(const std::string& controlMode = "") {
        HeadlessHost::Options options;
        options.arguments = {"--config", EmulationConfig::write(host.dir(), controlMode).string()};
        return options;
    }

    GameContent game;
    HeadlessHost host;
};

TEST_F(KeysOnlyPlayTest, PlayALevelAndSceneZeroCompletedByEnterOnThePlayInput) {
    PointerPath pointer;
    // One move per statement: the pointer's path depends on the order of the moves.
    std::string script = HeadlessHost::toMainMenu() + pointer.to(GameContent::PLAY.first, GameContent::PLAY.second);
    script += "state root.json\nkey ENTER\nwait 1000\nstate choose.json\n";
    script +=
        pointer.to(GameContent::EASY.first, GameContent::EASY.second) + "key ENTER\nwait 1500\nstate start.json\n";
    for (const auto& [x, y] : game.centres(0, "normal")) script += pointer.to(x, y) + "key ENTER\n";
    script +=
        "wait 200\nstate found.json\nwait " + std::to_string(game.sceneChangeMs(1) + 900) + "\nstate next.json\nquit\n";
    ASSERT_EQ(script.find("key N\n"), std::string::npos) << "the scene is to be completed by finds alone";
    ASSERT_EQ(script.find("click "), std::string::npos) << "no pointer input but the keys";
    ASSERT_EQ(host.run("keys", script, emulated()), 0) << host.errors();

    EXPECT_EQ(host.state("root.json")["currentMenuName"], "root");
    EXPECT_EQ(host.state("choose.json")["currentMenuName"], "chooseLevel") << "Enter on Play";
    const auto start = host.state("start.json"), found = host.state("found.json"), next = host.state("next.json");
    ASSERT_EQ(start["gameRunning"], true) << "Enter on the level started the game";
    EXPECT_EQ(start["currentScene"], 0);
    EXPECT_EQ(start["controlMode"], "mouse");
    EXPECT_GT(start["differencesNeededToAdvance"].get<double>(), 1);
    EXPECT_EQ(found["differencesNeededToAdvance"], 0) << "every difference of scene 0 was found by Enter";
    EXPECT_GT(found["score"].get<double>(), 0);
    EXPECT_EQ(next["currentScene"], 1) << "the finds completed scene 0";
}

TEST_F(KeysOnlyPlayTest, TheEmulatedPointerActsDuringAWholeScreenChange) {
    // Easy starts the game with the interface's change (fadeToBlack, 0.8 s): within it the
    // pointer is moved onto a miss point and Enter pressed there, acting as the key N does.
    PointerPath pointer;
    const auto miss = game.missPoint(0);
    std::string script = HeadlessHost::toMainMenu() + pointer.to(GameContent::PLAY.first, GameContent::PLAY.second);
    script += "key ENTER\nwait 1000\n" + pointer.to(GameContent::EASY.first, GameContent::EASY.second);
    script += "key ENTER\nwait 300\n" + pointer.to(miss.first, miss.second);
    script += "state during.json\nkey ENTER\nwait 3000\nstate after.json\nquit\n";
    ASSERT_EQ(host.run("during", script, emulated()), 0) << host.errors();
    const auto during = host.state("during.json"), after = host.state("after.json");
    EXPECT_EQ(during["currentScene"], 0);
    EXPECT_EQ(during["missedClicks"], 0);
    EXPECT_EQ(after["gameRunning"], true);
    EXPECT_EQ(after["missedClicks"], 1) << "the pointer moved and its Enter was taken during the change";
}

TEST_F(KeysOnlyPlayTest, TouchKeysActDuringAWholeScreenChange) {
    // The touch Enter clicks under the first crosshair, and the feedback shows where it landed
    // (popupTextX). The same game is played with and without three steps right and an Enter
    // pressed during the change into the first scene, then an Enter once the change is over.
    struct Run {
        nlohmann::json during, after, tapped;
    };
    auto play = [&](const std::string& duringChange) {
        const std::string script = HeadlessHost::toMainMenu() + GameContent::click(GameContent::PLAY) + "wait 1000\n" +
                                   GameContent::click(GameContent::EASY) + "wait 400\nstate during.json\n" +
                                   duringChange +
                                   "wait 3000\nstate after.json\nkey ENTER\nwait 100\nstate tapped.json\nquit\n";
        EXPECT_EQ(host.run("touch", script, emulated("touch")), 0) << host.errors();
        return Run{host.state("during.json"), host.state("after.json"), host.state("tapped.json")};
    };
    const Run still = play(""), moved = play("key RIGHT\nkey RIGHT\nkey RIGHT\nkey ENTER\n");
    EXPECT_EQ(still.after["controlMode"], "touch");
    EXPECT_EQ(moved.during["currentScene"], 0);
    EXPECT_EQ(still.after["missedClicks"], 0);
    const double clicksDuring =
        moved.after["missedClicks"].get<double>() + (moved.during["differencesNeededToAdvance"].get<double>() -
                                                     moved.after["differencesNeededToAdvance"].get<double>());
    EXPECT_EQ(clicksDuring, 1) << "the Enter during the change clicked, a miss or a find";
    EXPECT_DOUBLE_EQ(moved.tapped["popupTextX"].get<double>() - still.tapped["popupTextX"].get<double>(), 30)
        << "three steps of 10 pixels taken during the change";
}

} // namespace
} // namespace endtoend
