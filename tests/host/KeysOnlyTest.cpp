// The sample game played with the arrow keys and Enter alone: the real host, headless, with
// --config giving the generated configuration with the emulated pointer switched on. The
// pointer moves in its steps of 25 pixels from the top-left corner; Enter on "Play" and on the
// first level of "chooseLevel" starts a game, and Enter over every "normal" patch of scene 0
// (those in play are among them, the others are misses) completes it. A configuration that
// cannot be read or parsed stops the host with status 2.
#include "tests/endtoend/support/GameContent.h"
#include "tests/endtoend/support/HeadlessHost.h"
#include "tests/support/EmulationConfig.h"
#include "tests/support/PointerPath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using endtoend::GameContent;
using endtoend::HeadlessHost;
using runtime::testing::EmulationConfig;
using runtime::testing::PointerPath;

namespace {

class KeysOnlyTest : public ::testing::Test {
protected:
    // Runs the script with the configuration file `config` (a path from the run's folder).
    int run(const std::string& script, const std::string& config) {
        HeadlessHost::Options options;
        options.arguments = {"--config", config};
        return host_.run("script", script, options);
    }

    HeadlessHost host_;
    GameContent game_;
};

TEST_F(KeysOnlyTest, PlayAndALevelAreChosenAndSceneZeroIsCompletedWithArrowsAndEnter) {
    std::ostringstream script;
    PointerPath pointer;
    script << HeadlessHost::toMainMenu();
    // "Play" spans 362..662 x 236..310; the first level 46..346 x 238..458.
    pointer.moveTo(500, 275, script);
    script << "state pointer.json\nkey ENTER\nwait 1000\n";
    pointer.moveTo(200, 275, script);
    script << "key ENTER\nwait 1500\nstate scene-0.json\nshot scene-0.png\n";
    int patches = 0;
    for (const auto& [x, y] : game_.centres(0, "normal")) {
        script << pointer.to(x, y) << "key ENTER\n";
        ++patches;
    }
    ASSERT_GT(patches, 0);
    script << "wait 3000\nstate scene-1.json\nlog trace.txt\nquit\n";

    ASSERT_EQ(run(script.str(), EmulationConfig::write(host_.dir()).string()), 0) << host_.errors();
    const auto atPlay = host_.state("pointer.json");
    EXPECT_EQ(atPlay["currentMenuName"], "root");
    const auto entered = host_.state("scene-0.json");
    ASSERT_EQ(entered["gameRunning"], true) << "Enter on the level started the game";
    EXPECT_EQ(entered["currentScene"], 0);
    const int needed = entered["differencesNeededToAdvance"].get<int>();
    ASSERT_GT(needed, 1);
    const auto next = host_.state("scene-1.json");
    EXPECT_EQ(next["currentScene"], 1) << "the last find completed scene 0";

    // Every find but the last reports itself; the last one is the scene's completion.
    const std::string trace = host_.read("trace.txt");
    size_t founds = 0;
    for (size_t at = trace.find("external event: foundDifference"); at != std::string::npos;
         at = trace.find("external event: foundDifference", at + 1))
        ++founds;
    EXPECT_EQ(founds, size_t(needed - 1));
    EXPECT_NE(trace.find("move left"), std::string::npos);
    EXPECT_NE(trace.find("cursor x:200"), std::string::npos);
}

TEST_F(KeysOnlyTest, AConfigurationThatCannotBeUsedStopsTheHostWithItsReason) {
    std::ofstream(host_.path("broken.xml")) << "<difGame><config></difGame>";
    std::ofstream(host_.path("other.xml")) << "<game/>";
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {{"missing.xml", "cannot read configuration missing.xml"},
                 {"broken.xml", "cannot parse configuration broken.xml"},
                 {"other.xml", "its root element is not difGame"},
                 {".", "it is no regular file"}};
    for (const auto& c : cases) {
        EXPECT_EQ(run("quit\n", c.file), 2) << c.file;
        const std::string& err = host_.errors();
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.file << ": " << err;
        EXPECT_EQ(err.find("Load game"), std::string::npos) << c.file << ": the host never started";
    }
}

} // namespace
