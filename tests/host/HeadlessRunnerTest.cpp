// The headless runner end to end: the real host program starts as in its window, moves the
// manual clock through the splash to the game's finished load, and runs a script against the
// real game module.
#include "host/gamewrapper/MoreGamesShim.h"
#include "host/ui/InlineCommand.h"
#include "host/ui/SimpleButton.h"
#include "runtime/bitmap/BitmapData.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class HeadlessRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = fs::path(MW_OUT_DIR) / "host";
        ASSERT_TRUE(fs::exists(host_)) << host_;
        // The process id and the test name keep the directories of tests running at the same time
        // apart. A directory left over under the same name is removed first, so a test never reads
        // old output.
        dir_ = fs::temp_directory_path() / ("mw-headless-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the script; returns the exit code and fills `err` with what the host printed: the
    // module's trace, where the host's log goes too without a console window.
    int run(const std::string& script, std::string& err, const std::string& options = "") {
        std::ofstream(dir_ / "script.txt") << script;
        std::string cmd = "cd '" + dir_.string() + "' && MW_LOG=1 '" + host_.string() +
                          "' --headless --script script.txt --seed 7 --data-dir data " + options + " 2> stderr.txt";
        int status = std::system(cmd.c_str());
        std::ifstream e(dir_ / "stderr.txt");
        std::stringstream ss;
        ss << e.rdbuf();
        err = ss.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string read(const std::string& name) {
        std::ifstream in(dir_ / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    fs::path host_, dir_;
};

TEST_F(HeadlessRunnerTest, HandshakeEndsTheLoadingScreenBeforeTheScriptAndTheStateIsDumped) {
    std::string err;
    ASSERT_EQ(run("# the splash, the pause and the finished load are behind us here\n"
                  "state before.json\n"
                  "wait 1100\n"
                  "shot game.png\n"
                  "state after.json\n"
                  "log log.txt\n"
                  "quit\n"
                  "this line is never read\n",
                  err),
              0)
        << err;
    auto before = nlohmann::json::parse(read("before.json"));
    auto after = nlohmann::json::parse(read("after.json"));
    EXPECT_EQ(before["gameReady"], "true") << "no \"action continue\" is needed any more";
    EXPECT_EQ(after["gameName"], "marshwell");
    EXPECT_EQ(after["currentMenuName"], "root") << "the main menu shows";
    EXPECT_EQ(after["nativeGameWidth"], 1024);
    EXPECT_EQ(after["clickTolerance"], "15");
    EXPECT_EQ(after["allowResize"], false);
    EXPECT_EQ(after["host"], "");
    EXPECT_FALSE(after.contains("neverWrittenName"));

    std::string log = read("log.txt");
    size_t init = log.find("**PRELOADER INIT ** "), ready = log.find("assetsReady"), loaded = log.find("gameIsLoaded:"),
           game = log.find("DifferenceGame: the first menu is \"root\""),
           handshake = log.find("**dispatch internal:plGameReady");
    ASSERT_NE(init, std::string::npos);
    ASSERT_NE(ready, std::string::npos);
    ASSERT_NE(loaded, std::string::npos);
    ASSERT_NE(game, std::string::npos);
    ASSERT_NE(handshake, std::string::npos);
    EXPECT_LT(init, ready);
    EXPECT_LT(ready, loaded);
    EXPECT_LT(loaded, game);
    EXPECT_LT(game, handshake) << "the game starts inside the host's containerReady, before plGameReady";

    // The testing build's host log, one line a message in the trace, in its order.
    std::vector<std::string> hostLines;
    std::istringstream lines(err);
    for (std::string l; std::getline(lines, l);)
        if (l.rfind("host: ", 0) == 0) hostLines.push_back(l.substr(6));
    std::vector<std::string> expected = {"Init Container.",
                                         "Load game...",
                                         "Game Loaded successfully.",
                                         "GameAPIEvent:plGameReady",
                                         "Game API Ready:pellory.marshwell",
                                         "shutting down game"};
    size_t at = 0;
    for (const auto& l : hostLines)
        if (at < expected.size() && l == expected[at]) at++;
    EXPECT_EQ(at, expected.size()) << err;

    std::ifstream png(dir_ / "game.png", std::ios::binary);
    char sig[8] = {};
    png.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

TEST_F(HeadlessRunnerTest, TheGamesQuitRequestEndsTheRunLikeQuit) {
    std::string err;
    ASSERT_EQ(run("action externalAPICall,quitGame\nstate never.json\n", err), 0) << err;
    EXPECT_FALSE(fs::exists(dir_ / "never.json"));
    EXPECT_NE(err.find("host: Game Quit."), std::string::npos) << err;
    EXPECT_NE(err.find("host: shutting down game"), std::string::npos) << err;
}

TEST_F(HeadlessRunnerTest, SigtermEndsEvenALongWaitThroughTheQuitSequence) {
    // A wait far longer than any test runs.
    std::ofstream(dir_ / "script.txt") << "wait 1e15\nstate never.json\n";
    std::string cmd = "cd '" + dir_.string() + "' && { MW_LOG=1 '" + host_.string() +
                      "' --headless --script script.txt --data-dir data 2> stderr.txt & echo $! > pid.txt; wait $!; "
                      "echo $? > status.txt; }";
    std::thread run([&] { std::system(cmd.c_str()); });
    pid_t pid = 0;
    bool started = false;
    for (int i = 0; i < 400 && !started; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        if (!pid && !read("pid.txt").empty()) pid = std::stoi(read("pid.txt"));
        started = read("stderr.txt").find("host: Game API Ready:") != std::string::npos;
    }
    // Once the game has started, ask the host to end (and end it anyway when it did not start).
    if (pid) ::kill(pid, started ? SIGTERM : SIGKILL);
    run.join();
    ASSERT_TRUE(started) << read("stderr.txt");
    EXPECT_EQ(read("status.txt"), "0\n");
    std::string err = read("stderr.txt");
    EXPECT_FALSE(fs::exists(dir_ / "never.json"));
    size_t shutting = err.find("host: shutting down game"),
           quitting = err.find("on container message:plwGameQuitting/0");
    ASSERT_NE(shutting, std::string::npos) << err;
    ASSERT_NE(quitting, std::string::npos) << err;
    EXPECT_LT(shutting, quitting);
}

TEST_F(HeadlessRunnerTest, HelpPrintsEveryOptionAndExitsZero) {
    std::string cmd = "'" + host_.string() + "' --help > '" + (dir_ / "help.txt").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string help = read("help.txt");
    for (const char* option : {"--headless", "--script FILE", "--seed N", "--data-dir DIR",
                               "--full-screen grant|refuse", "--help", "DESKTOP"})
        EXPECT_NE(help.find(option), std::string::npos) << option << " in\n" << help;
}

TEST_F(HeadlessRunnerTest, UnknownLinesAndBadArgumentsStopTheRunWithTheLineNumber) {
    std::string err;
    EXPECT_NE(run("wait 10\nfly away\n", err), 0);
    EXPECT_NE(err.find("script line 2"), std::string::npos) << err;
    // Each run overwrites script.txt and stderr.txt, so err holds the messages of the latest run
    // and not those of the one before.
    EXPECT_NE(run("wait\n", err), 0);
    EXPECT_NE(err.find("script line 1"), std::string::npos) << err;
    EXPECT_NE(run("key NOSUCHKEY\n", err), 0);
    EXPECT_NE(err.find("unknown key"), std::string::npos) << err;
}

TEST_F(HeadlessRunnerTest, AddressesAreLoggedNotOpened) {
    std::string err;
    ASSERT_EQ(run("action openURL,https://example.com/more\nlog log.txt\n", err), 0) << err;
    EXPECT_NE(read("log.txt").find("open address (headless, not opened): https://example.com/more"), std::string::npos)
        << read("log.txt");
}

TEST_F(HeadlessRunnerTest, AnActionErrorEndsThatActionOnlyAndTheRunGoesOn) {
    std::string err;
    ASSERT_EQ(run("action setVar,onlyOneArgument\naction setVar,ok,1\nstate s.json\nlog log.txt\n", err), 0) << err;
    auto s = nlohmann::json::parse(read("s.json"));
    EXPECT_EQ(s["ok"], "1");
    EXPECT_NE(read("log.txt").find("Uncaught error in action"), std::string::npos);
    // It is the module's error: the host's log has it with the module-error tag.
    EXPECT_NE(err.find("host error: [GAME MODULE ERROR] id=0,error="), std::string::npos) << err;
    EXPECT_NE(err.find("host error: --->stack:"), std::string::npos) << err;
}

TEST_F(HeadlessRunnerTest, WhatAnActionStartsEndsWithTheModuleWhenTheScriptEndsAtOnce) {
    // "continue" starts the main object's fade-in tween and its timers; the run ends before
    // any of them is done, at the end of the file or at "quit".
    for (const char* script : {"wait 100\naction continue\n", "wait 100\naction continue\nquit\n",
                               "wait 100\naction continue\nwait 10\nquit\n"}) {
        std::string err;
        EXPECT_EQ(run(script, err), 0) << script << err;
    }
}

TEST_F(HeadlessRunnerTest, AnyBlankSeparatesACommandFromWhatFollows) {
    std::string err;
    ASSERT_EQ(run("wait\t10\naction\tsetVar,tabbed,1\naction \t setVar,spaced,2\nstate\ts.json\n", err), 0) << err;
    auto s = nlohmann::json::parse(read("s.json"));
    EXPECT_EQ(s["tabbed"], "1");
    EXPECT_EQ(s["spaced"], "2");
}

TEST_F(HeadlessRunnerTest, TheStateTellsNumbersThatJsonCannotWriteFromTexts) {
    std::string err;
    ASSERT_EQ(run("action setVar,popupTextX,Infinity\naction setVar,popupTextY,-Infinity\n"
                  "action setVar,customTransitionTime,abc\naction setVar,aText,NaN\n"
                  "action setVar,aNumberText,12\nstate s.json\n",
                  err),
              0)
        << err;
    auto s = nlohmann::json::parse(read("s.json"));
    EXPECT_EQ(s["popupTextX"], nlohmann::json({{"number", "Infinity"}}));
    EXPECT_EQ(s["popupTextY"], nlohmann::json({{"number", "-Infinity"}}));
    EXPECT_EQ(s["customTransitionTime"], nlohmann::json({{"number", "NaN"}}));
    EXPECT_EQ(s["aText"], "NaN");
    EXPECT_EQ(s["aNumberText"], "12");
}

TEST_F(HeadlessRunnerTest, MoreGamesSaysItCannotLoadWithoutANetworkAndCloses) {
    // The Close button, where the page places it.
    host::ui::SimpleButton close(std::make_shared<host::ui::InlineCommand>("Close", [] {}));
    const double b = close.height();
    const int cx = int(1024 - close.width() - b * 0.2 + close.width() / 2), cy = int(600 - b - b * 0.2 - 10 + b / 2);
    std::string err;
    ASSERT_EQ(run("wait 1100\nclick 642 346\nwait 100\nshot page.png\nclick " + std::to_string(cx) + " " +
                      std::to_string(cy) + "\nwait 100\nlog log.txt\n",
                  err),
              0)
        << err;
    std::string log = read("log.txt");
    size_t showing = log.find("on container message:plwMoreGamesShowing/0"),
           dismissed = log.find("on container message:plwMoreGamesDismissed/0");
    ASSERT_NE(showing, std::string::npos) << log;
    ASSERT_NE(dismissed, std::string::npos) << "Close did not close it\n" << log;
    EXPECT_LT(showing, dismissed);
    // The panel and its failure text in the picture: grey, and dark text in the middle.
    cairo_surface_t* shot = cairo_image_surface_create_from_png((dir_ / "page.png").c_str());
    ASSERT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS);
    auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(shot));
    const int stride = cairo_image_surface_get_stride(shot) / 4;
    EXPECT_EQ(px[100 * stride + 20] & 0xFFFFFF, host::gamewrapper::MoreGamesShim::BACKGROUND);
    int dark = 0;
    for (int y = 250; y < 310; y++)
        for (int x = 300; x < 724; x++) dark += (px[y * stride + x] & 0xFF) < 60;
    EXPECT_GT(dark, 100) << "no text in the middle of the panel";
    cairo_surface_destroy(shot);
}

// The scene selection and the gallery of the sample game: with a saved record the selection
// shows the scenes not reached yet locked, a click on an open one plays it, the request for full
// screen that leads there is refused headless unless granted, and the gallery's highlight
// follows "advanceGallery".
// The sample menus' layout: the buttons on "root", the selection's grid of 7 columns in a
// 1000 by 500 area at (12, 10) (square thumbnails 117.5 high, a column every 144.29 pixels, a
// row every 127.5), and the gallery's row of thumbnails 132 by 110 every 142 pixels from (20, 16).
constexpr int SCENES_X = 382, SCENES_Y = 406, GALLERY_X = 642, GALLERY_Y = 406;
int thumbX(int i) { return 12 + int((i % 7) * (1000 - 60) / 7.0 + (i % 7) * 10) + 58; }
int thumbY(int i) { return 10 + int((i / 7) * 127.5) + 58; }
int galleryX(int i) { return 20 + i * 142 + 66; }
constexpr int GALLERY_ROW_Y = 16 + 55;

// With a saved record in which scenes 0 to 3 are reached.
class SceneSelectHeadlessTest : public HeadlessRunnerTest {
protected:
    void SetUp() override {
        HeadlessRunnerTest::SetUp();
        fs::create_directories(dir_ / "data");
        std::ofstream(dir_ / "data" / "saveStatemarshwell.json") << R"({"highestSceneReached": 3})";
    }
    int run(const std::string& script, const std::string& options = "") {
        std::string err;
        const int rc = HeadlessRunnerTest::run(script, err, options);
        if (rc) ADD_FAILURE() << err;
        return rc;
    }
    nlohmann::json state(const std::string& name) { return nlohmann::json::parse(read(name)); }
    // The sum of the colour channels of a screenshot's pixel.
    static int brightness(const runtime::bitmap::BitmapData& shot, int x, int y) {
        const uint32_t p = shot.getPixel32(x, y);
        return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
    }
};

TEST_F(SceneSelectHeadlessTest, TheSelectionShowsTheLocksAndAClickPlaysAnOpenScene) {
    const std::string script = "click " + std::to_string(SCENES_X) + " " + std::to_string(SCENES_Y) +
                               "\nwait 1500\nshot select.png\nstate select.json\nclick " + std::to_string(thumbX(2)) +
                               " " + std::to_string(thumbY(2)) + "\nwait 1500\nstate played.json\nquit\n";
    ASSERT_EQ(run(script, "--full-screen grant"), 0);
    EXPECT_EQ(state("select.json")["currentMenuScreen"], "sceneSelect");
    auto shot = runtime::bitmap::BitmapData::fromPngFile((dir_ / "select.png").string());
    ASSERT_TRUE(shot);
    for (int i = 0; i < 27; i++) {
        const bool locked = i > 3;
        // Under the 95 % shade a scene is all but black; an open one shows its picture.
        if (locked)
            EXPECT_LT(brightness(*shot, thumbX(i), thumbY(i)), 60) << "scene " << i;
        else
            EXPECT_GT(brightness(*shot, thumbX(i), thumbY(i)), 150) << "scene " << i;
    }
    const auto played = state("played.json");
    EXPECT_EQ(played["currentScene"], 2);
    EXPECT_EQ(played["gameRunning"], true);
}

TEST_F(SceneSelectHeadlessTest, HeadlessTheFullScreenRequestIsRefusedAndTheMainMenuStays) {
    const std::string script = "click " + std::to_string(SCENES_X) + " " + std::to_string(SCENES_Y) +
                               "\nwait 1000\nstate refused.json\nquit\n";
    ASSERT_EQ(run(script), 0);
    const auto refused = state("refused.json");
    EXPECT_NE(refused["currentMenuScreen"], "sceneSelect");
    EXPECT_EQ(refused["fullScreenDisabled"], "true");
}

TEST_F(SceneSelectHeadlessTest, TheGalleryOpensOnSceneZeroAndItsHighlightFollowsAdvanceGallery) {
    const std::string script = "click " + std::to_string(GALLERY_X) + " " + std::to_string(GALLERY_Y) +
                               "\nwait 1500\nstate opened.json\naction advanceGallery\nwait 200\nshot gallery.png\n"
                               "state advanced.json\nquit\n";
    ASSERT_EQ(run(script), 0);
    EXPECT_EQ(state("opened.json")["currentMenuScreen"], "gallery");
    EXPECT_EQ(state("opened.json")["galleryScene"], "0");
    // The selection wrote the number back as text.
    EXPECT_EQ(state("advanced.json")["galleryScene"], "1");
    auto shot = runtime::bitmap::BitmapData::fromPngFile((dir_ / "gallery.png").string());
    ASSERT_TRUE(shot);
    // Lit without its cover, the others dimmed by it.
    const int lit = brightness(*shot, galleryX(1), GALLERY_ROW_Y);
    for (int i : {0, 2, 3, 4, 5, 6}) EXPECT_GT(lit, 2 * brightness(*shot, galleryX(i), GALLERY_ROW_Y)) << "scene " << i;
}

} // namespace
