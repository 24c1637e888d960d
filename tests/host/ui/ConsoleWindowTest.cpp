// The test console in a real window on the test display, beside a stage window that turns the
// loop: where it stands, that it leaves the keyboard focus with the game's window, its buttons
// clicked with the pointer, and its red error line in a screenshot. The placement rule for
// screens of other sizes is checked without a display.
#include "host/gamewrapper/TestHarness.h"
#include "host/ui/GtkNativeWindow.h"
#include "host/ui/InlineCommand.h"
#include "host/ui/StageWindow.h"

#include "runtime/clock/Loop.h"
#include "tests/host/ui/Screen.h"
#include "tests/host/ui/TestDisplay.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <gdk/gdkx.h>

#include <filesystem>

namespace host::ui {
namespace {

using gamewrapper::TestHarness;
using runtime::clock::Loop;
using test::Pixel;

struct Placement {
    const char* name;
    int screenWidth, screenHeight;
    runtime::geom::Rect expected;
};

void PrintTo(const Placement& p, std::ostream* os) { *os << p.name; }

class ConsolePlacementTest : public ::testing::TestWithParam<Placement> {};

TEST_P(ConsolePlacementTest, BesideTheGameIfThereIsRoomElseAtTheRightEdgeNoTallerThanTheScreen) {
    const Placement& p = GetParam();
    EXPECT_EQ(GtkNativeWindow::placeBeside(p.screenWidth, p.screenHeight, 600, 800, 1024), p.expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, ConsolePlacementTest,
                         ::testing::Values(Placement{"Wide", 1920, 1080, {1024, 0, 600, 800}},
                                           Placement{"JustWideEnough", 1624, 800, {1024, 0, 600, 800}},
                                           Placement{"APixelTooNarrow", 1623, 800, {1023, 0, 600, 800}},
                                           Placement{"LaptopLow", 1366, 768, {766, 0, 600, 768}},
                                           Placement{"NarrowerThanTheConsole", 500, 400, {0, 0, 600, 400}}),
                         [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

class ConsoleWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = test::TestDisplay::get(); }
    void SetUp() override {
        if (!server_) GTEST_SKIP() << "Xvfb is not installed";
        Loop::reset(false, 1024, 600);
        game_ = std::make_unique<StageWindow>("Console window test", 1024, 600);
        game_->show();
        harness_ = std::make_unique<TestHarness>(
            nullptr, [](const NativeWindowOptions& o) { return std::make_unique<GtkNativeWindow>(o, 1024); });
        std::vector<std::shared_ptr<Command>> commands;
        for (const char* label : {"Pause", "Resume", "Quit", "Test"})
            commands.push_back(std::make_shared<InlineCommand>(label, [this, label] { ran_.push_back(label); }));
        harness_->createConsole(commands);
        console_ = static_cast<GtkNativeWindow*>(harness_->winConsole());
        ASSERT_TRUE(test::waitFor([&] { return gtk_widget_get_mapped(GTK_WIDGET(console_->window())); }));
    }
    void TearDown() override {
        harness_.reset();
        game_.reset();
        if (server_) Loop::reset();
        test::pump();
    }
    // Where a point of the console's stage is on the screen.
    std::pair<int, int> onScreen(double x, double y) const {
        int ox = 0, oy = 0;
        gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(console_->window())), &ox, &oy);
        return {ox + int(x), oy + int(y)};
    }
    // Until the console's stage has drawn what it holds and the window has shown it.
    void waitUntilShown() {
        auto& s = console_->stage();
        ASSERT_TRUE(test::waitFor([&] { return !s.hasDamage(); }));
        test::waitFor([] { return false; }, 300);
        gdk_display_sync(gdk_display_get_default());
    }

    static inline test::XvfbServer* server_ = nullptr;
    std::unique_ptr<StageWindow> game_;
    std::unique_ptr<TestHarness> harness_;
    GtkNativeWindow* console_ = nullptr;
    std::vector<std::string> ran_;
};

TEST_F(ConsoleWindowTest, StandsBesideTheGameAsAFixedUtilityWindowAndLeavesTheFocusWithTheGame) {
    auto [x, y] = onScreen(0, 0);
    EXPECT_EQ(x, 1024);
    EXPECT_EQ(y, 0);
    GtkWidget* w = GTK_WIDGET(console_->window());
    EXPECT_EQ(gtk_widget_get_allocated_width(w), 600);
    EXPECT_EQ(gtk_widget_get_allocated_height(w), 800);
    EXPECT_FALSE(gtk_window_get_resizable(console_->window()));
    EXPECT_EQ(gtk_window_get_type_hint(console_->window()), GDK_WINDOW_TYPE_HINT_UTILITY);
    EXPECT_FALSE(gtk_window_get_accept_focus(console_->window()));
    // The game's window has the keyboard focus and its drawing area holds it.
    unsigned long game = gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(game_->window())));
    ASSERT_EQ(test::runCommand({"xdotool", "windowfocus", std::to_string(game)}), 0);
    ASSERT_TRUE(test::waitFor([&] { return gtk_window_is_active(game_->window()); }));
    EXPECT_TRUE(gtk_widget_is_focus(game_->drawingArea()));

    // A button clicked with the pointer; the game's window still has the focus.
    const auto& pause = *harness_->buttonLayout()->buttons()[0];
    auto b = pause.getBounds(nullptr);
    auto [px, py] = onScreen(b.x + b.width / 2, b.y + b.height / 2);
    ASSERT_EQ(test::runCommand({"xdotool", "mousemove", std::to_string(px), std::to_string(py), "click", "1"}), 0);
    ASSERT_TRUE(test::waitFor([&] { return !ran_.empty(); })) << "the click did not reach the console";
    EXPECT_EQ(ran_, (std::vector<std::string>{"Pause"}));
    test::waitFor([] { return false; }, 200);
    EXPECT_TRUE(gtk_window_is_active(game_->window())) << "the click took the focus from the game";
    EXPECT_FALSE(gtk_window_is_active(console_->window()));
    EXPECT_TRUE(gtk_widget_has_focus(game_->drawingArea()));
}

TEST_F(ConsoleWindowTest, ErrorLineShowsRedAndBoldUnderTheOthersInAScreenshot) {
    harness_->log("Game Loaded successfully.");
    harness_->log("[ERROR] could not load game:no such file", 2);
    waitUntilShown();
    std::string keep =
        (std::filesystem::path(MW_OUT_DIR).parent_path() / "test-artifacts" / "console" / "red-line.png").string();
    cairo_surface_t* shot = test::screenshot(keep);
    ASSERT_NE(shot, nullptr);
    // The lines from the log's top: the start line and the first message in black, then the error.
    const auto& log = *harness_->txtConsole();
    const int line = log.lineHeight(TestHarness::logFormat()), red = log.lineHeight(TestHarness::errorFormat());
    const int top = 10 + 2 + 2 * line;
    const auto origin = onScreen(0, 0);
    const int ox = origin.first, oy = origin.second;
    auto count = [&](int y0, int y1, auto match) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = 12; x < 580; x++) n += match(test::pixelOf(shot, ox + x, oy + y));
        return n;
    };
    auto isRed = [](Pixel p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    auto isDark = [](Pixel p) { return p.r < 80 && p.g < 80 && p.b < 80; };
    int redInLine = count(top, top + red, isRed);
    EXPECT_GT(redInLine, 200) << "the error line is red (see " << keep << ")";
    EXPECT_EQ(count(12, top, isRed), 0) << "the lines above it are not";
    EXPECT_GT(count(12, top, isDark), 100) << "they are black";
    EXPECT_EQ(count(top + red, 560, isRed), 0);
    // Bold 16-point type is taller than the 10-point lines.
    EXPECT_GT(red, line);
    cairo_surface_destroy(shot);
}

} // namespace
} // namespace host::ui
