// Saved progress through the real host program and game module: the headless runner's
// --data-dir holds the records that the game loads at start-up.
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

namespace engine::test {
namespace {

namespace fs = std::filesystem;

class SavedProgressHeadlessTest : public ::testing::Test {
protected:
    // The built programs sit side by side: the host is beside this test program.
    static fs::path programFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }
    // Runs the host on `script` with data/ as its data folder; returns its exit code.
    int run(const std::string& script) {
        std::ofstream(dir_ / "script.txt") << script;
        const std::string cmd = "cd '" + dir_.path().string() + "' && '" + (programFolder() / "host").string() +
                                "' --headless --script script.txt --data-dir data 2> stderr.txt";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void storeRecord(const std::string& text) {
        fs::create_directories(dir_ / "data");
        std::ofstream(dir_ / "data" / "saveStatemarshwell.json") << text;
    }
    std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    runtime::testing::TempFolder dir_;
};

TEST_F(SavedProgressHeadlessTest, AStoredRecordIsRestoredAtStartUp) {
    storeRecord(R"({"highestSceneReached": 3, "hardModeUnlocked": "true", "scene2score": 150})");
    ASSERT_EQ(run("wait 100\nstate state.json\nquit\n"), 0) << read(dir_ / "stderr.txt");
    auto state = nlohmann::json::parse(read(dir_ / "state.json"));
    EXPECT_EQ(state["highestSceneReached"], 3);
    EXPECT_EQ(state["hardModeUnlocked"], "true");
    EXPECT_EQ(state["scene2score"], 150);
    EXPECT_EQ(state["scene3score"], 0);
}

TEST_F(SavedProgressHeadlessTest, ACorruptRecordIsKeptAsideAndTheGameStarts) {
    const std::string broken = "{\"highestSceneReached\": 3, \"sce";
    storeRecord(broken);
    // The host's handshake has started the game before the script's first line.
    ASSERT_EQ(run("wait 1100\nstate state.json\nlog log.txt\nquit\n"), 0) << read(dir_ / "stderr.txt");
    auto state = nlohmann::json::parse(read(dir_ / "state.json"));
    EXPECT_EQ(state["highestSceneReached"], 0);
    EXPECT_EQ(state["gameReady"], "true");
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir_ / "data")) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].filename().string().find("saveStatemarshwell.json.corrupt-"), std::string::npos);
    EXPECT_EQ(read(files[0]), broken);
    EXPECT_NE(read(dir_ / "log.txt").find("could not be parsed"), std::string::npos);
}

} // namespace
} // namespace engine::test
