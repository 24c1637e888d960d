// The testing build of the host in its real window on a private X server, started as
// tools/run.sh starts it, driven only by what xdotool sends as a person would, with screenshots
// of the game's window kept under test-artifacts/endtoend/window: from the main menu into the
// first scene and one find by clicks (the main menu on screen is the headless run's reference),
// and the same by keys alone with the emulated pointer switched on through --config. The keys
// reach the game from its start, with the test console beside it, and again once the
// more-games page (opened by keys, closed by its Close, which takes the pointer only) is gone.
// The X pointer starts away from every window of the host: a keys-only player has none, and
// with no window manager X sends keys to whatever lies under it.
#include "host/gamewrapper/MoreGamesShim.h"
#include "host/ui/InlineCommand.h"
#include "tests/endtoend/support/GameContent.h"
#include "tests/endtoend/support/ReferencePicture.h"
#include "tests/host/ui/HostProcess.h"
#include "tests/host/ui/Screen.h"
#include "tests/host/ui/TestDisplay.h"
#include "tests/support/EmulationConfig.h"
#include "tests/support/PointerPath.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <unistd.h>

namespace endtoend {
namespace {
namespace fs = std::filesystem;
using namespace host::ui::test;
using runtime::testing::EmulationConfig;
using runtime::testing::PointerPath;

// The game's trace when a find plays its sound.
constexpr const char* FOUND = "ActionManager:foundDifferenceSound";

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDisplay::get()) GTEST_SKIP() << "Xvfb is not installed";
        if (!onPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
        dir_ = fs::temp_directory_path() / ("mw-e2e-window-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Right of the test console, over no window. (Without --sync, which would wait for a
        // move that never comes when the pointer is there already.)
        ASSERT_EQ(runCommand({"xdotool", "mousemove", "1660", "790"}), 0);
        host_ = startToMainMenu(dir_, environment(), window_, arguments());
        ASSERT_TRUE(host_);
        const std::string out = commandOutput({"xdotool", "getwindowgeometry", "--shell", std::to_string(window_)});
        for (auto [key, value] : {std::pair{"X=", &x_}, std::pair{"Y=", &y_}}) {
            const size_t at = out.find(key);
            ASSERT_NE(at, std::string::npos) << out;
            *value = std::stoi(out.substr(at + std::strlen(key)));
        }
    }
    void TearDown() override {
        host_.reset();
        fs::remove_all(dir_);
    }
    // What the host is started with besides its defaults.
    virtual std::vector<std::string> arguments() { return {}; }
    virtual std::vector<std::string> environment() { return {}; }
    // A click at a point of the game's stage.
    void click(GameContent::Point p) {
        EXPECT_EQ(runCommand({"xdotool", "mousemove", "--sync", std::to_string(x_ + int(p.first)),
                              std::to_string(y_ + int(p.second)), "click", "1"}),
                  0);
    }
    // The game's window cut out of a screenshot of the screen, kept as `name`.
    fs::path shot(const std::string& name) {
        fs::path file = ReferencePicture::artifactDir() / "window" / (name + ".png");
        cairo_surface_t* screen = screenshot();
        if (!screen) return file;
        cairo_surface_t* game = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 600);
        cairo_t* cr = cairo_create(game);
        cairo_set_source_surface(cr, screen, -x_, -y_);
        cairo_paint(cr);
        cairo_destroy(cr);
        fs::create_directories(file.parent_path());
        cairo_surface_write_to_png(game, file.c_str());
        cairo_surface_destroy(game);
        cairo_surface_destroy(screen);
        return file;
    }

    fs::path dir_;
    std::unique_ptr<HostProcess> host_;
    unsigned long window_ = 0;
    int x_ = 0, y_ = 0;
};

TEST_F(RealWindowTest, ClicksFromTheMainMenuIntoTheFirstSceneAndOneFind) {
    // The pointer away from every button, so that nothing shows its hover look.
    EXPECT_EQ(runCommand({"xdotool", "mousemove", "--sync", std::to_string(x_ + 20), std::to_string(y_ + 20)}), 0);
    pumpFor(300);
    const fs::path menuShot = shot("main-menu");
    // The references come from the headless run only.
    if (!ReferencePicture::updating()) {
        const auto menu = ReferencePicture::compare(menuShot, "main-menu");
        EXPECT_TRUE(menu.matches) << "the window shows another main menu than the headless run: " << menu.message;
    }

    click(GameContent::PLAY);
    pumpFor(1000);
    click(GameContent::EASY);
    pumpFor(1800);
    shot("scene-0-start");
    GameContent game;
    for (const auto& c : game.centres(0, "normal")) {
        click(c);
        if (host_->errors().find(FOUND) != std::string::npos) break;
    }
    EXPECT_TRUE(host_->waitFor(FOUND, 3000)) << "no click found a difference\n" << host_->errors();
    pumpFor(300);
    shot("scene-0-one-find");
    host_->signal(SIGTERM);
    EXPECT_EQ(host_->waitForExit(10000), 0);
}

// The host started on the sample game's configuration with the emulated pointer switched on.
class KeysOnlyRealWindowTest : public RealWindowTest {
protected:
    std::vector<std::string> arguments() override { return {"--config", EmulationConfig::write(dir_).string()}; }

    // Sends keys (xdotool's names) through the X server to the window that has the keyboard.
    static void press(const std::vector<std::string>& keys) {
        std::vector<std::string> argv{"xdotool", "key", "--delay", "20"};
        argv.insert(argv.end(), keys.begin(), keys.end());
        EXPECT_EQ(runCommand(argv), 0);
    }
    // Whether the host's trace holds `text` after its first `from` bytes, waiting for it.
    bool traced(size_t from, const std::string& text, int timeoutMs = TRACE_MS) {
        return waitFor([&] { return host_->errors().find(text, from) != std::string::npos; }, timeoutMs);
    }
    // The arrow keys that move the emulated pointer to the grid point nearest `p`; whether the
    // game drew it there.
    bool pointTo(GameContent::Point p) {
        static const std::map<std::string, std::string> XDOTOOL_NAMES{
            {"LEFT", "Left"}, {"RIGHT", "Right"}, {"UP", "Up"}, {"DOWN", "Down"}};
        std::vector<std::string> keys;
        std::istringstream lines(path_.to(p.first, p.second));
        for (std::string word; lines >> word;)
            if (word == "key" && lines >> word) keys.push_back(XDOTOOL_NAMES.at(word));
        if (keys.empty()) return true;
        const size_t from = host_->errors().size();
        press(keys);
        return traced(from, at(PointerPath::onGrid(p.first), PointerPath::onGrid(p.second)));
    }
    // The game's trace of the emulated pointer drawn at (x, y).
    static std::string at(int x, int y) {
        return "cursor x:" + std::to_string(x) + "\ncursor y:" + std::to_string(y) + "\n";
    }
    // Enter on what lies under the emulated pointer, once the frames after its last move have
    // let that claim it: the first of `outcomes` the trace shows after it, or empty. A press
    // that came before the claim acts on nothing, so it is pressed again (a few times at most).
    std::string enter(const std::vector<std::string>& outcomes) {
        pumpFor(CLAIM_MS);
        for (int attempt = 0; attempt < 3; attempt++) {
            const size_t from = host_->errors().size();
            press({"Return"});
            std::string seen;
            waitFor(
                [&] {
                    const std::string e = host_->errors();
                    for (const auto& o : outcomes)
                        if (e.find(o, from) != std::string::npos) seen = o;
                    return !seen.empty();
                },
                TRACE_MS);
            if (!seen.empty()) return seen;
        }
        return "";
    }

    // Generous: the machine may be loaded with other builds and tests.
    static constexpr int TRACE_MS = 5000;
    // Frames enough for a button or the scene to take the pointer that came over it.
    static constexpr int CLAIM_MS = 200;
    PointerPath path_;
};

// The host on the configuration with the emulated pointer and the settings file shipped beside
// it, whose more-games page is the small page shipped there too.
class KeysOnlyWithShippedSettingsRealWindowTest : public KeysOnlyRealWindowTest {
protected:
    std::vector<std::string> environment() override {
        return {"MW_SETTINGS=" + std::string(MW_OUT_DIR) + "/host.settings.json"};
    }
};

TEST_F(KeysOnlyRealWindowTest, KeysAloneFromTheMainMenuIntoTheFirstSceneAndOneFind) {
    constexpr const char* CHOOSE_LEVEL = "ActionManager:showMenu,chooseLevel";
    constexpr const char* GAME_STARTED = "external event: newGameStarted";
    constexpr const char* MISSED = "ActionManager:missedClickSound";
    shot("keys-main-menu");
    ASSERT_TRUE(pointTo(GameContent::PLAY)) << "the arrows did not move the pointer onto Play\n" << host_->errors();
    shot("keys-main-menu-on-play");
    ASSERT_EQ(enter({CHOOSE_LEVEL}), CHOOSE_LEVEL) << host_->errors();
    ASSERT_TRUE(pointTo(GameContent::EASY)) << host_->errors();
    ASSERT_EQ(enter({GAME_STARTED}), GAME_STARTED) << host_->errors();
    // The change into the scene, for its picture only: Enter acts during it too.
    pumpFor(1800);
    shot("keys-scene-0-start");
    // The patches in play are among the normal ones; Enter on another is a miss.
    GameContent game;
    std::string outcome;
    for (const auto& c : game.centres(0, "normal")) {
        ASSERT_TRUE(pointTo(c)) << host_->errors();
        outcome = enter({FOUND, MISSED});
        ASSERT_FALSE(outcome.empty()) << "Enter over the picture neither found nor missed\n" << host_->errors();
        if (outcome == FOUND) break;
    }
    EXPECT_EQ(outcome, FOUND) << "no Enter found a difference\n" << host_->errors();
    pumpFor(300);
    shot("keys-scene-0-one-find");
    host_->signal(SIGTERM);
    EXPECT_EQ(host_->waitForExit(10000), 0);
}

TEST_F(KeysOnlyRealWindowTest, TheGameHasTheKeysAfterTheSplashWithTheConsoleShown) {
    ASSERT_NE(host_->window("Test console", 5000), 0u) << "no console window";
    EXPECT_EQ(commandOutput({"xdotool", "getwindowfocus"}), std::to_string(window_) + "\n")
        << "the game's window does not have the keyboard";
    EXPECT_TRUE(pointTo({100, 50})) << "the arrows did not move the pointer\n" << host_->errors();
    host_->signal(SIGTERM);
    EXPECT_EQ(host_->waitForExit(10000), 0);
}

TEST_F(KeysOnlyWithShippedSettingsRealWindowTest, TheGameHasTheKeysAgainOnceTheMoreGamesPageIsClosed) {
    // The main menu's More Games button, at its centre.
    constexpr GameContent::Point MORE_GAMES{642, 346};
    ASSERT_TRUE(pointTo(MORE_GAMES)) << host_->errors();
    ASSERT_EQ(enter({"on container message:plwMoreGamesShowing/0"}), "on container message:plwMoreGamesShowing/0")
        << host_->errors();
    // The page's first card, white on the panel's grey, once it has loaded.
    const bool shown = waitFor(
        [&] {
            const auto px = screenPixels({{x_ + 800, y_ + 120}});
            return !px.empty() && px[0] == Pixel{255, 255, 255};
        },
        20000);
    shot("keys-more-games");
    ASSERT_TRUE(shown) << "the page did not show\n" << host_->errors();
    // Swallowed by the page: the pointer stays.
    press({"Right"});

    // The Close button, where the page places it over the stage; the pointer alone reaches it.
    const host::gamewrapper::MoreGamesShim page(
        {0, 0, 1024, 600}, std::make_shared<host::ui::InlineCommand>("Close", [] {}), nullptr, "", nullptr);
    const auto& close = page.closeButton();
    click({close->x() + close->width() / 2, close->y() + close->height() / 2});
    constexpr const char* DISMISSED = "on container message:plwMoreGamesDismissed/0";
    ASSERT_TRUE(traced(0, DISMISSED)) << host_->errors();
    press({"Right"});
    // The first move after the page: one step from where Enter opened it.
    const size_t from = host_->errors().find(DISMISSED);
    ASSERT_TRUE(traced(from, "cursor y:")) << "the arrow did not reach the game\n" << host_->errors().substr(from);
    const std::string e = host_->errors(), oneStepOn = at(PointerPath::onGrid(MORE_GAMES.first) + PointerPath::STEP,
                                                          PointerPath::onGrid(MORE_GAMES.second));
    EXPECT_EQ(e.substr(e.find("cursor x:", from), oneStepOn.size()), oneStepOn) << e.substr(from);
    shot("keys-after-more-games");
    host_->signal(SIGTERM);
    EXPECT_EQ(host_->waitForExit(10000), 0);
}

} // namespace
} // namespace endtoend
