// The headless runner end to end: the real host program starts as in its window, moves the
// manual clock through the splash to the game's finished load, and runs a script against the
// real game module.
#include "host/gamewrapper/MoreGamesShim.h"
#include "host/ui/InlineCommand.h"
#include "host/ui/SimpleButton.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <chrono>
#include <csignal>
#include <thread>

namespace fs = std::filesystem;

namespace {

class HeadlessRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = fs::path(MW_OUT_DIR) / "host";
        ASSERT_TRUE(fs::exists(host_)) << host_;
        dir_ = fs::temp_directory_path() / ("mw-headless-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the script; returns the exit code and fills `err` with what the host printed: the
    // module's trace, where the host's log goes too without a console window.
    int run(const std::string& script, std::string& err) {
        std::ofstream(dir_ / "script.txt") << script;
        std::string cmd = "cd '" + dir_.string() + "' && MW_LOG=1 '" + host_.string() +
                          "' --headless --script script.txt --seed 7 --data-dir data 2> stderr.txt";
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
    size_t init = log.find("**PRELOADER INIT ** "), ready = log.find("assetsReady"),
           loaded = log.find("gameIsLoaded:"), game = log.find("DifferenceGame: the first menu is \"root\""),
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
    std::vector<std::string> expected = {"Init Container.", "Load game...", "Game Loaded successfully.",
                                         "GameAPIEvent:plGameReady", "Game API Ready:pellory.marshwell",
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
    size_t shutting = err.find("host: shutting down game"), quitting = err.find("on container message:plwGameQuitting/0");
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
    for (const char* option : {"--headless", "--script FILE", "--seed N", "--data-dir DIR", "--help", "DESKTOP"})
        EXPECT_NE(help.find(option), std::string::npos) << option << " in\n" << help;
}

TEST_F(HeadlessRunnerTest, UnknownLinesAndBadArgumentsStopTheRunWithTheLineNumber) {
    std::string err;
    EXPECT_NE(run("wait 10\nfly away\n", err), 0);
    EXPECT_NE(err.find("script line 2"), std::string::npos) << err;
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

} // namespace
