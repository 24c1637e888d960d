// The testing build of the host in its real window on a private X server, started as
// tools/run.sh starts it, driven only by what xdotool sends as a person would: from the main
// menu into the first scene and one find, with screenshots of the game's window kept under
// test-artifacts/endtoend/window; the main menu on screen is the headless run's reference.
#include "tests/endtoend/support/GameContent.h"
#include "tests/endtoend/support/ReferencePicture.h"
#include "tests/host/ui/HostProcess.h"
#include "tests/host/ui/Screen.h"
#include "tests/host/ui/TestDisplay.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace endtoend {
namespace {
namespace fs = std::filesystem;
using namespace host::ui::test;

// The game's trace when a find plays its sound.
constexpr const char* FOUND = "ActionManager:foundDifferenceSound";

class RealWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDisplay::get()) GTEST_SKIP() << "Xvfb is not installed";
        dir_ = fs::temp_directory_path() / ("mw-e2e-window-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        host_ = startToMainMenu(dir_, {}, window_);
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
    // A click at a point of the game's stage.
    void click(GameContent::Point p) {
        EXPECT_EQ(runCommand({"xdotool", "mousemove", "--sync", std::to_string(x_ + int(p.first)),
                              std::to_string(y_ + int(p.second)), "click", "1"}),
                  0);
    }
    // The game's window cut out of a screenshot of the screen, kept as `name`.
    fs::path shot(const std::string& name) {
        const fs::path file = ReferencePicture::artifactDir() / "window" / (name + ".png");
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

} // namespace
} // namespace endtoend
