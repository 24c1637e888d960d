// The whole sample game played headless by the real host program and module: a script written
// from the generated content (the patches and layout of assets.json, each scene's transition in
// config.xml) goes from the main menu through every scene to the won game, clicking the centre
// of every "normal" patch on the left picture (the patches in play are among them, the others
// are misses). A screenshot in the middle of the first scene change of each transition goes to
// <build>/test-artifacts/whole-game. The saved record is checked, then restored by a second run
// with the same data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Milliseconds of each scene transition (the scene transition player keeps its time of 1 s).
const std::map<std::string, int> TRANSITION_MS = {{"crossFade", 1000},      {"fadeToBlack", 1000}, {"flipPlane", 1000},
                                                  {"slideLeftSplit", 2000}, {"pageTurn", 1700},    {"pageTurnV", 1700},
                                                  {"ripple", 4000}};

class WholeGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = fs::path(MW_OUT_DIR) / "host";
        generated_ = fs::path(MW_OUT_DIR).parent_path() / "games" / "marshwell" / "generated";
        artifacts_ = fs::path(MW_OUT_DIR).parent_path() / "test-artifacts" / "whole-game";
        ASSERT_TRUE(fs::exists(host_)) << host_;
        dir_ = fs::temp_directory_path() / ("mw-whole-game-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::create_directories(artifacts_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Runs a script with the fixed seed and the test's data folder; the exit code.
    int run(const std::string& name, const std::string& script, std::string& err) {
        std::ofstream(dir_ / (name + ".txt")) << script;
        const std::string cmd = "cd '" + dir_.string() + "' && '" + host_.string() + "' --headless --script " + name +
                                ".txt --seed 7 --data-dir data 2> " + name + "-stderr.txt";
        const int status = std::system(cmd.c_str());
        err = read(dir_ / (name + "-stderr.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json state(const std::string& name) { return nlohmann::json::parse(read(dir_ / name)); }

    // The host's handshake has ended the loading screen before the script's first line; the
    // game's fade-in follows.
    static std::string handOver() { return "wait 1100\n"; }

    fs::path host_, generated_, artifacts_, dir_;
};

TEST_F(WholeGameTest, TheSampleGameIsPlayedFromTheMainMenuToTheWonGame) {
    const auto assets = nlohmann::json::parse(read(generated_ / "assets.json"));
    const auto& layout = assets["layout"];
    pugi::xml_document config;
    ASSERT_TRUE(config.load_string(read(generated_ / "config.xml").c_str()));
    std::vector<std::string> transitions;
    for (pugi::xml_node set : config.child("difGame").children("imageSet"))
        transitions.push_back(set.attribute("transition").value());
    const size_t scenes = transitions.size();
    ASSERT_EQ(scenes, 27u);
    std::map<int, std::vector<std::pair<double, double>>> clicks;
    for (const auto& f : assets["files"])
        if (f["kind"] == "patch" && f["difficulty"] == "normal")
            clicks[f["scene"].get<int>()].push_back(
                {layout["sceneX"].get<double>() + f["x"].get<double>() + f["width"].get<double>() / 2,
                 layout["sceneY"].get<double>() + f["y"].get<double>() + f["height"].get<double>() / 2});

    // The main menu's Play, then Easy (the centres of their buttons), each after its change.
    std::ostringstream script;
    script << handOver() << "click 512 273\nwait 1000\nclick 196 348\nwait 1500\nstate scene-0.json\n";
    std::set<std::string> shot;
    for (size_t i = 0; i < scenes; ++i) {
        for (const auto& [x, y] : clicks[int(i)]) script << "click " << x << " " << y << "\n";
        script << "wait 1000\n";
        if (i + 1 == scenes) break;
        const std::string& name = transitions[i + 1];
        const int ms = TRANSITION_MS.at(name);
        if (shot.insert(name).second)
            script << "wait " << ms / 2 << "\nshot " << (artifacts_ / (name + ".png")).string() << "\nwait "
                   << ms - ms / 2 + 100 << "\n";
        else
            script << "wait " << ms + 100 << "\n";
        script << "state scene-" << i + 1 << ".json\n";
    }
    script << "wait 1500\nstate won.json\nshot " << (artifacts_ / "won.png").string() << "\nquit\n";
    EXPECT_EQ(shot.size(), 7u) << "every transition plays";

    std::string err;
    ASSERT_EQ(run("play", script.str(), err), 0) << err;
    const auto won = state("won.json");
    EXPECT_EQ(won["currentMenuScreen"], "won");
    EXPECT_EQ(won["gameRunning"], false);
    EXPECT_EQ(won["currentScene"], 0);
    EXPECT_EQ(won["hardModeUnlocked"], "true");
    EXPECT_EQ(won["highestSceneReached"], 26);
    EXPECT_EQ(won["totalScenes"], 27);
    for (const auto& name : shot) EXPECT_TRUE(fs::exists(artifacts_ / (name + ".png"))) << name;

    // The record holds what was reached and the score each scene was entered with.
    const auto record = nlohmann::json::parse(read(dir_ / "data" / "saveStatemarshwell.json"));
    EXPECT_EQ(record["highestSceneReached"], 26);
    EXPECT_EQ(record["hardModeUnlocked"], "true");
    std::vector<double> entryScores;
    for (size_t i = 0; i < scenes; ++i) {
        const auto entered = state("scene-" + std::to_string(i) + ".json");
        ASSERT_EQ(entered["currentScene"], double(i)) << "scene " << i << " was not reached";
        entryScores.push_back(entered["score"].get<double>());
        EXPECT_EQ(record["scene" + std::to_string(i) + "score"], entryScores.back()) << i;
    }
    EXPECT_GT(entryScores.back(), entryScores.front());

    // A new run with the same data folder starts from the record.
    ASSERT_EQ(run("restore", handOver() + "state restored.json\nquit\n", err), 0) << err;
    const auto restored = state("restored.json");
    EXPECT_EQ(restored["highestSceneReached"], 26);
    EXPECT_EQ(restored["hardModeUnlocked"], "true");
    for (size_t i = 0; i < scenes; ++i) EXPECT_EQ(restored["scene" + std::to_string(i) + "score"], entryScores[i]) << i;
}

} // namespace
