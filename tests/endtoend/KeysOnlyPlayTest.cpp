// The sample game played with the arrow keys and Enter alone by the real DESKTOP host without a
// window: --config gives the generated configuration with the emulated pointer switched on.
// The pointer is moved onto "Play" on the main menu, onto the first level of "chooseLevel" and
// over every normal patch of scene 0, Enter standing for the click each time; the scene is
// completed by those finds, never by the cheat key.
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
    script += pointer.to(GameContent::EASY.first, GameContent::EASY.second) + "key ENTER\nwait 1500\nstate start.json\n";
    for (const auto& [x, y] : game.centres(0, "normal")) script += pointer.to(x, y) + "key ENTER\n";
    script += "wait 200\nstate found.json\nwait " + std::to_string(game.sceneChangeMs(1) + 900) + "\nstate next.json\nquit\n";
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

} // namespace
} // namespace endtoend
