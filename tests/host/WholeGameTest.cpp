// The whole sample game played headless by the real host program and module: a script written
// from the generated content (the patches and layout of assets.json, each scene's transition in
// config.xml) goes from the main menu through every scene to the won game, clicking the centre
// of every "normal" patch on the left picture (the patches in play are among them, the others
// are misses). A screenshot in the middle of the first scene change of each transition goes to
// <build>/test-artifacts/whole-game. The saved record is checked, then restored by a second run
// with the same data folder.
#include "tests/endtoend/support/GameContent.h"
#include "tests/endtoend/support/HeadlessHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using endtoend::GameContent;
using endtoend::HeadlessHost;

namespace {

class WholeGameTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(artifacts_); }

    HeadlessHost host_;
    GameContent game_;
    const fs::path artifacts_ = fs::path(MW_OUT_DIR).parent_path() / "test-artifacts" / "whole-game";
};

TEST_F(WholeGameTest, TheSampleGameIsPlayedFromTheMainMenuToTheWonGame) {
    const size_t scenes = game_.scenes();
    ASSERT_EQ(scenes, 27u);

    // The main menu's Play, then Easy (the centres of their buttons), each after its change.
    std::ostringstream script;
    script << HeadlessHost::toMainMenu() << GameContent::startEasyGame() << "state scene-0.json\n";
    std::set<std::string> shot;
    for (size_t i = 0; i < scenes; ++i) {
        script << game_.findAll(i);
        if (i + 1 == scenes) break;
        const std::string& name = game_.transition(i + 1);
        const int ms = game_.sceneChangeMs(i + 1);
        if (shot.insert(name).second)
            script << "wait " << ms / 2 << "\nshot " << (artifacts_ / (name + ".png")).string() << "\nwait "
                   << ms - ms / 2 + 100 << "\n";
        else
            script << "wait " << ms + 100 << "\n";
        script << "state scene-" << i + 1 << ".json\n";
    }
    script << "wait 1500\nstate won.json\nshot " << (artifacts_ / "won.png").string() << "\nquit\n";
    EXPECT_EQ(shot.size(), 7u) << "every transition plays";

    ASSERT_EQ(host_.run("play", script.str()), 0) << host_.errors();
    const auto won = host_.state("won.json");
    EXPECT_EQ(won["currentMenuScreen"], "won");
    EXPECT_EQ(won["gameRunning"], false);
    EXPECT_EQ(won["currentScene"], 0);
    EXPECT_EQ(won["hardModeUnlocked"], "true");
    EXPECT_EQ(won["highestSceneReached"], 26);
    EXPECT_EQ(won["totalScenes"], 27);
    for (const auto& name : shot) EXPECT_TRUE(fs::exists(artifacts_ / (name + ".png"))) << name;

    // The record holds what was reached and the score each scene was entered with.
    const auto record = nlohmann::json::parse(host_.read("data/saveStatemarshwell.json"));
    EXPECT_EQ(record["highestSceneReached"], 26);
    EXPECT_EQ(record["hardModeUnlocked"], "true");
    std::vector<double> entryScores;
    for (size_t i = 0; i < scenes; ++i) {
        const auto entered = host_.state("scene-" + std::to_string(i) + ".json");
        ASSERT_EQ(entered["currentScene"], double(i)) << "scene " << i << " was not reached";
        entryScores.push_back(entered["score"].get<double>());
        EXPECT_EQ(record["scene" + std::to_string(i) + "score"], entryScores.back()) << i;
    }
    EXPECT_GT(entryScores.back(), entryScores.front());

    // A new run with the same data folder starts from the record.
    ASSERT_EQ(host_.run("restore", HeadlessHost::toMainMenu() + "state restored.json\nquit\n"), 0) << host_.errors();
    const auto restored = host_.state("restored.json");
    EXPECT_EQ(restored["highestSceneReached"], 26);
    EXPECT_EQ(restored["hardModeUnlocked"], "true");
    for (size_t i = 0; i < scenes; ++i) EXPECT_EQ(restored["scene" + std::to_string(i) + "score"], entryScores[i]) << i;
}

} // namespace
