// The sample game played end to end by the real DESKTOP host without a window, the way a player
// plays it with the mouse: from the main menu through every scene to the won game, then a game
// of the hard differences; misses, a hint and a scene clock that runs out; the cheat key during
// a whole-screen change; a game left mid-scene and resumed in a new run through the scene
// selection; the gallery and its viewer. Screenshots at named moments are compared with
// reference pictures.
#include "tests/endtoend/support/GameContent.h"
#include "tests/endtoend/support/HeadlessHost.h"
#include "tests/endtoend/support/Shots.h"

#include <gtest/gtest.h>

namespace endtoend {
namespace {

class PlayThroughTest : public ::testing::Test {
protected:
    GameContent game;
    HeadlessHost host;
};

TEST_F(PlayThroughTest, MouseGameFromTheMainMenuToTheWonGameWithScreenshots) {
    Shots shots(host);
    std::string script = HeadlessHost::toMainMenu() + shots.take("main-menu") + GameContent::click(GameContent::PLAY) +
                         "wait 1000\n" + shots.take("choose-level") + GameContent::click(GameContent::EASY) +
                         "wait 1500\n" + shots.take("scene-0-start") + "state start.json\n";
    // The first scene by hand, to see its finds before the scene changes.
    for (const auto& c : game.centres(0, "normal")) script += GameContent::click(c);
    script += "wait 200\n" + shots.take("scene-0-found") + "state found.json\nwait 800\n";
    script += "wait " + std::to_string(game.sceneChangeMs(1) + 100) + "\n" + shots.take("scene-1-start");
    for (size_t i = 1; i < game.scenes(); ++i) {
        script += game.findAll(i);
        if (i + 1 < game.scenes()) script += "wait " + std::to_string(game.sceneChangeMs(i + 1) + 100) + "\n";
    }
    script += "wait 1500\n" + shots.take("won") + "state won.json\nquit\n";
    ASSERT_EQ(host.run("play", script), 0) << host.errors();

    const auto start = host.state("start.json"), found = host.state("found.json"), won = host.state("won.json");
    EXPECT_EQ(start["currentScene"], 0);
    EXPECT_EQ(start["controlMode"], "mouse");
    EXPECT_EQ(start["score"], 0);
    EXPECT_EQ(found["differencesNeededToAdvance"], 0) << "every difference of the first scene was found";
    EXPECT_GT(found["score"].get<double>(), 0);
    EXPECT_EQ(won["currentMenuScreen"], "won");
    EXPECT_EQ(won["hardModeUnlocked"], "true");
    EXPECT_EQ(won["highestSceneReached"], double(game.scenes() - 1));
    EXPECT_GT(won["score"].get<double>(), found["score"].get<double>());
    shots.expectReferences();
}

TEST_F(PlayThroughTest, HardModeGameAfterAWonGame) {
    // A game won first; its record unlocks the hard mode in the next run.
    ASSERT_EQ(host.run("won", HeadlessHost::toMainMenu() + GameContent::startEasyGame() + game.playToWon() +
                                  "state won.json\nquit\n"),
              0)
        << host.errors();
    ASSERT_EQ(host.state("won.json")["hardModeUnlocked"], "true");

    Shots shots(host);
    std::string script = HeadlessHost::toMainMenu() + GameContent::click(GameContent::PLAY) + "wait 1000\n" +
                         shots.take("choose-level-hard-unlocked") + GameContent::click(GameContent::HARD_MODE) +
                         "wait 1500\nstate hard.json\n" + game.playToWon("") + "state hard-won.json\n" +
                         shots.take("won-hard") + "quit\n";
    ASSERT_EQ(host.run("hard", script), 0) << host.errors();
    const auto hard = host.state("hard.json"), hardWon = host.state("hard-won.json");
    EXPECT_EQ(hard["difficultyMode"], "hard");
    EXPECT_EQ(hard["currentScene"], 0);
    EXPECT_EQ(hard["gameRunning"], true);
    EXPECT_EQ(hardWon["currentMenuScreen"], "won");
    EXPECT_EQ(hardWon["showHardWinScreen"], true) << "the won screen says every hard difference was found";
    shots.expectReferences();
}

TEST_F(PlayThroughTest, MissesAHintAndTheClockRunningOut) {
    const auto miss = game.missPoint(0);
    Shots shots(host);
    std::string script = HeadlessHost::toMainMenu() + GameContent::startEasyGame() + "state start.json\n" +
                         GameContent::click(miss) + "wait 100\nstate missed.json\n" + GameContent::click(miss) +
                         "wait 100\n" + GameContent::click(GameContent::HINT_2) + "wait 500\n" +
                         shots.take("scene-0-hint") +
                         "state hint.json\n"
                         // The scene's time runs out (it starts with its 150 seconds).
                         "wait 160000\nstate timeout.json\n" +
                         shots.take("scene-0-time-out");
    // Then every difference found, the game state read after each click.
    std::vector<GameContent::Patch> clicked;
    for (const auto& p : game.patches(0))
        if (p.difficulty == "normal") {
            clicked.push_back(p);
            script += GameContent::click(p.centre()) + "state click-" + std::to_string(clicked.size()) + ".json\n";
        }
    script += "wait 1000\nstate done.json\nquit\n";
    ASSERT_EQ(host.run("rules", script), 0) << host.errors();
    const auto start = host.state("start.json"), missed = host.state("missed.json"), hint = host.state("hint.json"),
               timeout = host.state("timeout.json"), done = host.state("done.json");
    EXPECT_EQ(missed["missedClicks"], start["missedClicks"].get<double>() + 1);
    EXPECT_EQ(missed["badClicksScene"], start["badClicksScene"].get<double>() + 1);
    EXPECT_EQ(hint["mediumHintsUsed"], start["mediumHintsUsed"].get<double>() + 1);
    EXPECT_LT(hint["hintPower"].get<double>(), missed["hintPower"].get<double>()) << "the hint cost its power";
    EXPECT_EQ(timeout["secondsLeft"], 0);
    EXPECT_EQ(timeout["timeLeft"], 0);
    EXPECT_EQ(timeout["currentScene"], 0) << "the sample sets no onTimeout: the scene goes on";
    EXPECT_EQ(timeout["gameRunning"], true);
    // With no time left no bonus is paid: each find, the last one too, scores its points only.
    auto before = timeout;
    int finds = 0;
    for (size_t i = 0; i < clicked.size(); ++i) {
        const auto after = host.state("click-" + std::to_string(i + 1) + ".json");
        if (after["differencesNeededToAdvance"].get<double>() < before["differencesNeededToAdvance"].get<double>()) {
            finds++;
            EXPECT_EQ(after["score"].get<double>() - before["score"].get<double>(), clicked[i].points)
                << "click " << i + 1;
        }
        before = after;
    }
    EXPECT_EQ(finds, 5);
    EXPECT_EQ(done["currentScene"], 1) << "the scene found in full moves on";
    shots.expectReferences();
}

TEST_F(PlayThroughTest, TheCheatKeyActsDuringAWholeScreenChangeAndClicksDoNot) {
    // Easy starts the game with the interface's change (fadeToBlack, 0.8 s): halfway through,
    // a click that would miss is not taken and the key N moves on to the next scene.
    const auto miss = game.missPoint(0);
    const std::string script = HeadlessHost::toMainMenu() + GameContent::click(GameContent::PLAY) + "wait 1000\n" +
                               GameContent::click(GameContent::EASY) + "wait 400\nstate during.json\n" +
                               GameContent::click(miss) + "key N\nwait 3000\nstate after.json\nquit\n";
    ASSERT_EQ(host.run("cheat", script), 0) << host.errors();
    const auto during = host.state("during.json"), after = host.state("after.json");
    EXPECT_EQ(during["currentScene"], 0);
    EXPECT_EQ(after["missedClicks"], 0) << "pointer input is off during the change";
    EXPECT_EQ(after["currentScene"], 1) << "the key N advanced the game during the change";
}

} // namespace
} // namespace endtoend

namespace endtoend {
namespace {

// The sample's scene selection (7 columns of thumbnails in a 1000 by 500 area at (12, 10), a
// column every 144.29 pixels, a row every 127.5) and the buttons that lead to it and the gallery.
constexpr GameContent::Point SCENES{382, 406}, GALLERY{642, 406}, GALLERY_NEXT{778, 340};
GameContent::Point thumbnail(int i) {
    return {12 + int((i % 7) * (1000 - 60) / 7.0 + (i % 7) * 10) + 58, 10 + int((i / 7) * 127.5) + 58};
}

TEST_F(PlayThroughTest, GameLeftMidSceneResumesInANewRunThroughTheSceneSelection) {
    // Three scenes found, the fourth started, then the options' Main menu leaves the game.
    std::string script = HeadlessHost::toMainMenu() + GameContent::startEasyGame();
    for (size_t i = 0; i < 3; ++i)
        script += game.findAll(i) + "wait " + std::to_string(game.sceneChangeMs(i + 1) + 100) + "\n";
    script += "state left-at.json\n" + GameContent::click(GameContent::OPTIONS) + "wait 1000\n" +
              GameContent::click(GameContent::MAIN_MENU_FROM_OPTIONS) + "wait 1500\nstate left.json\nquit\n";
    ASSERT_EQ(host.run("leave", script), 0) << host.errors();
    const auto leftAt = host.state("left-at.json"), left = host.state("left.json");
    ASSERT_EQ(leftAt["currentScene"], 3);
    EXPECT_EQ(left["currentMenuName"], "root");
    const auto record = nlohmann::json::parse(host.read("data/saveStatemarshwell.json"));
    EXPECT_EQ(record["highestSceneReached"], 3);
    EXPECT_EQ(record["scene3score"], leftAt["score"]) << "the score the scene was entered with";
    EXPECT_GT(record["scene3score"].get<double>(), 0);

    // A new run: Scenes (granted full screen), then the thumbnail of the scene left.
    HeadlessHost::Options granted;
    granted.arguments = {"--full-screen", "grant"};
    Shots shots(host);
    ASSERT_EQ(host.run("resume",
                       HeadlessHost::toMainMenu() + GameContent::click(SCENES) + "wait 1500\n" +
                           shots.take("scene-selection") + "state selection.json\n" + GameContent::click(thumbnail(3)) +
                           "wait 1500\nstate resumed.json\nquit\n",
                       granted),
              0)
        << host.errors();
    EXPECT_EQ(host.state("selection.json")["currentMenuScreen"], "sceneSelect");
    const auto resumed = host.state("resumed.json");
    EXPECT_EQ(resumed["currentScene"], 3);
    EXPECT_EQ(resumed["gameRunning"], true);
    EXPECT_EQ(resumed["score"], record["scene3score"]) << "the scene starts with its saved score";
    EXPECT_EQ(resumed["highestSceneReached"], 3);
    shots.expectReferences();
}

TEST_F(PlayThroughTest, GalleryAndItsViewerStepThroughTheScenes) {
    Shots shots(host);
    ASSERT_EQ(host.run("gallery", HeadlessHost::toMainMenu() + GameContent::click(GALLERY) + "wait 1500\n" +
                                      shots.take("gallery-scene-0") + "state first.json\n" +
                                      GameContent::click(GALLERY_NEXT) + "wait 500\n" + shots.take("gallery-scene-1") +
                                      "state next.json\nquit\n"),
              0)
        << host.errors();
    EXPECT_EQ(host.state("first.json")["currentMenuScreen"], "gallery");
    EXPECT_EQ(host.state("first.json")["galleryScene"], "0");
    EXPECT_EQ(host.state("next.json")["galleryScene"], "1");
    shots.expectReferences();
}

} // namespace
} // namespace endtoend
