// The sample game played with the arrow keys and Enter alone: the real host, headless, with
// --config giving the generated configuration with the emulated pointer switched on. The
// pointer moves in its steps of 25 pixels from the top-left corner; Enter on "Play" and on the
// first level of "chooseLevel" starts a game, and Enter over every "normal" patch of scene 0
// (those in play are among them, the others are misses) completes it. A configuration that
// cannot be read or parsed stops the host with status 2.
#include "tests/support/EmulationConfig.h"
#include "tests/support/PointerPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using runtime::testing::EmulationConfig;
using runtime::testing::PointerPath;

namespace {

class KeysOnlyTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = fs::path(MW_OUT_DIR) / "host";
        generated_ = EmulationConfig::generated().parent_path();
        ASSERT_TRUE(fs::exists(host_)) << host_;
        dir_ = fs::temp_directory_path() / ("mw-keys-only-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    int run(const std::string& script, const std::string& config, std::string& err) {
        std::ofstream(dir_ / "script.txt") << script;
        const std::string cmd = "cd '" + dir_.string() + "' && MW_LOG=1 '" + host_.string() +
                                "' --headless --script script.txt --seed 7 --data-dir data --config '" + config +
                                "' 2> stderr.txt";
        const int status = std::system(cmd.c_str());
        err = read(dir_ / "stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json state(const std::string& name) { return nlohmann::json::parse(read(dir_ / name)); }

    fs::path host_, generated_, dir_;
};

TEST_F(KeysOnlyTest, PlayAndALevelAreChosenAndSceneZeroIsCompletedWithArrowsAndEnter) {
    const auto assets = nlohmann::json::parse(read(generated_ / "assets.json"));
    const auto& layout = assets["layout"];
    std::ostringstream script;
    PointerPath pointer;
    script << "wait 1100\n";
    // "Play" spans 362..662 x 236..310; the first level 46..346 x 238..458.
    pointer.moveTo(500, 275, script);
    script << "state pointer.json\nkey ENTER\nwait 1000\n";
    pointer.moveTo(200, 275, script);
    script << "key ENTER\nwait 1500\nstate scene-0.json\nshot scene-0.png\n";
    int patches = 0;
    for (const auto& f : assets["files"]) {
        if (f["kind"] != "patch" || f["scene"] != 0 || f["difficulty"] != "normal") continue;
        pointer.moveTo(
            PointerPath::onGrid(layout["sceneX"].get<double>() + f["x"].get<double>() + f["width"].get<double>() / 2),
            PointerPath::onGrid(layout["sceneY"].get<double>() + f["y"].get<double>() + f["height"].get<double>() / 2),
            script);
        script << "key ENTER\n";
        ++patches;
    }
    ASSERT_GT(patches, 0);
    script << "wait 3000\nstate scene-1.json\nlog trace.txt\nquit\n";

    std::string err;
    ASSERT_EQ(run(script.str(), EmulationConfig::write(dir_).string(), err), 0) << err;
    const auto atPlay = state("pointer.json");
    EXPECT_EQ(atPlay["currentMenuName"], "root");
    const auto entered = state("scene-0.json");
    ASSERT_EQ(entered["gameRunning"], true) << "Enter on the level started the game";
    EXPECT_EQ(entered["currentScene"], 0);
    const int needed = entered["differencesNeededToAdvance"].get<int>();
    ASSERT_GT(needed, 1);
    const auto next = state("scene-1.json");
    EXPECT_EQ(next["currentScene"], 1) << "the last find completed scene 0";

    // Every find but the last reports itself; the last one is the scene's completion.
    const std::string trace = read(dir_ / "trace.txt");
    size_t founds = 0;
    for (size_t at = trace.find("external event: foundDifference"); at != std::string::npos;
         at = trace.find("external event: foundDifference", at + 1))
        ++founds;
    EXPECT_EQ(founds, size_t(needed - 1));
    EXPECT_NE(trace.find("move left"), std::string::npos);
    EXPECT_NE(trace.find("cursor x:200"), std::string::npos);
}

TEST_F(KeysOnlyTest, AConfigurationThatCannotBeUsedStopsTheHostWithItsReason) {
    std::ofstream(dir_ / "broken.xml") << "<difGame><config></difGame>";
    std::ofstream(dir_ / "other.xml") << "<game/>";
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {{"missing.xml", "cannot read configuration missing.xml"},
                 {"broken.xml", "cannot parse configuration broken.xml"},
                 {"other.xml", "its root element is not difGame"},
                 {".", "it is no regular file"}};
    for (const auto& c : cases) {
        std::string err;
        EXPECT_EQ(run("quit\n", c.file, err), 2) << c.file;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.file << ": " << err;
        EXPECT_EQ(err.find("Load game"), std::string::npos) << c.file << ": the host never started";
    }
}

} // namespace
