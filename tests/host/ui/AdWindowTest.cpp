// The house advertisement in the real testing build's window on the test display: a game is
// started, the options during play opened, and their buttons show the banner below the board,
// show the next banner and remove it again, each seen in a screenshot of the window (kept in
// build/test-artifacts/ads-window). No remote advertisement is configured, so the packaged
// one shows.
#include "tests/host/ui/HostProcess.h"
#include "tests/host/ui/TestDisplay.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace host::ui::test {
namespace {

namespace fs = std::filesystem;

constexpr int START_MS = 20000;
// Where the options screen's buttons and the banner are, in stage pixels (the stage fills the
// window at scale 1): the configuration's "Show ad", "Next ad" and "Remove ad", and the banner
// of 468 x 60 at (278, 540) with its "Play free" button.
constexpr int SHOW_X = 134, SHOW_Y = 174, NEXT_Y = 230, REMOVE_Y = 286;
constexpr int BANNER_X = 278, BANNER_Y = 540, BANNER_W = 468, BANNER_H = 60;
constexpr int BUTTON_X = BANNER_X + 414, BUTTON_Y = BANNER_Y + 22;

struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBB
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // The pixels of a rectangle, row by row.
    std::vector<uint32_t> area(int x, int y, int w, int h) const {
        std::vector<uint32_t> out;
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++) out.push_back(at(i, j));
        return out;
    }
};

bool near(uint32_t got, uint32_t wanted, int tolerance = 12) {
    for (int shift : {16, 8, 0})
        if (std::abs(int(got >> shift & 255) - int(wanted >> shift & 255)) > tolerance) return false;
    return true;
}

class AdWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDisplay::get()) GTEST_SKIP() << "Xvfb is not installed";
        dir_ = fs::temp_directory_path() / ("mw-ad-window-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        artifacts_ = fs::path(MW_OUT_DIR).parent_path() / "test-artifacts" / "ads-window";
        fs::create_directories(artifacts_);
        // The testing build's own settings but for the packaged advertisement beside it.
        std::ofstream(dir_ / "host.settings.json")
            << R"({"inGameAdURL": "https://www.pellory-games.example/selector/nook/GameAdsOcean.so", "localAdURL": ")"
            << MW_OUT_DIR << R"(/libhousead.so"})";
        host_ = std::make_unique<HostProcess>(
            std::string(MW_OUT_DIR) + "/host", std::vector<std::string>{},
            std::vector<std::string>{"MW_LOG=1", "SDL_AUDIODRIVER=dummy", "MW_DATA_DIR=" + (dir_ / "data").string(),
                                     "MW_SETTINGS=" + (dir_ / "host.settings.json").string()},
            dir_ / "stderr.txt");
        ASSERT_TRUE(host_->started());
        ASSERT_TRUE(host_->waitFor("DifferenceGame: the first menu is \"root\"", START_MS)) << host_->errors();
        window_ = host_->window("Marshwell", 5000);
        ASSERT_NE(window_, 0u) << "no window of the host";
        pumpFor(1500);
    }
    void TearDown() override {
        host_.reset();
        fs::remove_all(dir_);
    }
    void click(int x, int y) {
        ASSERT_EQ(runCommand({"xdotool", "mousemove", "--window", std::to_string(window_), std::to_string(x),
                              std::to_string(y), "click", "1"}),
                  0);
    }
    // Clicks, then waits for `trace` in the host's output and lets the screen settle.
    void clickAndWait(int x, int y, const std::string& trace, int settleMs) {
        click(x, y);
        ASSERT_TRUE(host_->waitFor(trace, 10000)) << "no \"" << trace << "\" after a click at " << x << "," << y << "\n"
                                                  << host_->errors();
        pumpFor(settleMs);
    }
    // A screenshot of the host's window, kept as `name`.png among the test's artifacts.
    Shot shot(const std::string& name) {
        std::string file = (artifacts_ / (name + ".png")).string();
        EXPECT_EQ(runCommand({"import", "-window", std::to_string(window_), file}), 0) << "import failed";
        Shot s;
        cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
            cairo_surface_flush(surface);
            s.width = cairo_image_surface_get_width(surface);
            s.height = cairo_image_surface_get_height(surface);
            const auto* data = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            for (int y = 0; y < s.height; y++)
                for (int x = 0; x < s.width; x++)
                    s.pixels.push_back(*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF);
        } else {
            ADD_FAILURE() << "cannot read the screenshot " << file;
        }
        cairo_surface_destroy(surface);
        return s;
    }

    fs::path dir_, artifacts_;
    std::unique_ptr<HostProcess> host_;
    unsigned long window_ = 0;
};

TEST_F(AdWindowTest, TheOptionsButtonsShowTheHouseAdTheNextOneAndRemoveIt) {
    // Play, the first of the three pictures, then the options of the running game.
    clickAndWait(512, 273, "ActionManager:showMenu,chooseLevel", 800);
    clickAndWait(196, 348, "ActionManager:showScene", 1500);
    clickAndWait(824, 569, "ActionManager:showMenu,optionsFromGame", 1000);
    Shot before = shot("options");
    ASSERT_EQ(before.width, 1024);
    ASSERT_EQ(before.height, 600);

    clickAndWait(SHOW_X, SHOW_Y, "host: Ad Loaded successfully.", 500);
    Shot shown = shot("ad-shown");
    ASSERT_EQ(shown.width, 1024);
    EXPECT_NE(shown.area(BANNER_X, BANNER_Y, BANNER_W, BANNER_H), before.area(BANNER_X, BANNER_Y, BANNER_W, BANNER_H));
    EXPECT_TRUE(near(shown.at(BUTTON_X, BUTTON_Y), 0xffc436)) << std::hex << shown.at(BUTTON_X, BUTTON_Y);
    // The buttons stay uncovered: those the pointer is not over look as they did.
    EXPECT_EQ(shown.area(24, 206, 220, 104), before.area(24, 206, 220, 104));

    clickAndWait(SHOW_X, NEXT_Y, "host: GameAPIEvent:plShowNextAd", 500);
    Shot next = shot("ad-next");
    ASSERT_EQ(next.width, 1024);
    EXPECT_NE(next.area(BANNER_X, BANNER_Y, BANNER_W, BANNER_H), shown.area(BANNER_X, BANNER_Y, BANNER_W, BANNER_H));
    EXPECT_TRUE(near(next.at(BUTTON_X, BUTTON_Y), 0xfff1a8)) << std::hex << next.at(BUTTON_X, BUTTON_Y);

    clickAndWait(SHOW_X, REMOVE_Y, "host: shutting down ad", 500);
    Shot removed = shot("ad-removed");
    ASSERT_EQ(removed.width, 1024);
    EXPECT_EQ(removed.area(BANNER_X, BANNER_Y, BANNER_W, BANNER_H),
              before.area(BANNER_X, BANNER_Y, BANNER_W, BANNER_H));

    std::string e = host_->errors();
    EXPECT_NE(e.find("host: [ERROR] could not load ad from server. We will load local version.:"), std::string::npos)
        << e;
    EXPECT_NE(e.find("house ad: gameView.pellory.marshwell"), std::string::npos) << e;
    host_->signal(SIGTERM);
    EXPECT_EQ(host_->waitForExit(10000), 0);
}

} // namespace
} // namespace host::ui::test
