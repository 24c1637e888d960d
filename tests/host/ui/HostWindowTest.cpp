// The real testing build of the host (build/out/host) with the real game module in its window
// on the test display: the splash, the main menu brought up by the handshake, focus moved away
// to another program's window and back (the music stopping and starting again), the quit
// sequence from the main menu's Quit button, SIGTERM, SIGINT and the close button, each ending
// the program with status 0, the test console beside the game with its Pause, Resume and Quit,
// and the more-games page with the page shipped beside the host.
#include "host/gamewrapper/MoreGamesShim.h"
#include "host/gamewrapper/TestHarness.h"
#include "host/ui/InlineCommand.h"
#include "tests/host/ui/HostProcess.h"
#include "tests/host/ui/Screen.h"
#include "tests/host/ui/TestDisplay.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace host::ui::test {
namespace {

namespace fs = std::filesystem;

// The game's trace when it hears the key N (its cheat key, on in the sample game).
constexpr const char* HEARD_N = "ActionManager:advanceGame";

class HostWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDisplay::get()) GTEST_SKIP() << "Xvfb is not installed";
        if (!onPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
        dir_ = fs::temp_directory_path() / ("mw-host-window-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        host_ = startToMainMenu(dir_, extraEnvironment_, window_);
        ASSERT_TRUE(host_);
    }
    void TearDown() override {
        host_.reset();
        fs::remove_all(dir_);
    }
    void focus(unsigned long window) { EXPECT_EQ(runCommand({"xdotool", "windowfocus", std::to_string(window)}), 0); }
    // The quit sequence in the host's log and the module's trace, in its order.
    void expectQuitSequence() {
        std::string e = host_->errors();
        size_t shutting = e.find("host: shutting down game"),
               quitting = e.find("on container message:plwGameQuitting/0");
        ASSERT_NE(shutting, std::string::npos) << e;
        ASSERT_NE(quitting, std::string::npos) << e;
        EXPECT_LT(shutting, quitting);
    }

    static std::string str(double v) { return std::to_string(int(v)); }
    void clickAt(unsigned long window, double x, double y) {
        EXPECT_EQ(
            runCommand({"xdotool", "mousemove", "--window", std::to_string(window), str(x), str(y), "click", "1"}), 0);
    }
    void pressN() { EXPECT_EQ(runCommand({"xdotool", "key", "n"}), 0); }
    // The window's place and size on the screen: x, y, width, height.
    static std::vector<int> geometry(unsigned long window) {
        std::string out = commandOutput({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)});
        std::vector<int> g;
        for (const char* key : {"X=", "Y=", "WIDTH=", "HEIGHT="}) {
            size_t at = out.find(key);
            g.push_back(at == std::string::npos ? -1 : std::stoi(out.substr(at + std::strlen(key))));
        }
        return g;
    }
    // The centre of the console's button of that label, in its window, as the console lays it out.
    static std::pair<double, double> consoleButton(const std::string& label) {
        gamewrapper::TestHarness layout(nullptr,
                                        [](const NativeWindowOptions& o) { return std::make_unique<NativeWindow>(o); });
        std::vector<std::shared_ptr<Command>> commands;
        for (const char* l : {"Pause", "Resume", "Quit", "Test"})
            commands.push_back(std::make_shared<InlineCommand>(l, [] {}));
        layout.createConsole(commands);
        for (const auto& b : layout.buttonLayout()->buttons())
            if (b->cmd()->getLabel() == label)
                return {b->x() + b->width() / 2, layout.uiContainer()->y() + b->y() + b->height() / 2};
        ADD_FAILURE() << "no button " << label;
        return {0, 0};
    }

    fs::path dir_;
    std::vector<std::string> extraEnvironment_;
    std::unique_ptr<HostProcess> host_;
    unsigned long window_ = 0;
};

// The host with the settings file shipped beside it, whose more-games page is the small page
// shipped there too (the tests' own settings name no file).
class HostWindowWithShippedSettingsTest : public HostWindowTest {
protected:
    HostWindowWithShippedSettingsTest() {
        extraEnvironment_ = {"MW_SETTINGS=" + std::string(MW_OUT_DIR) + "/host.settings.json"};
    }
};

TEST_F(HostWindowTest, SplashFirstThenTheMainMenuBroughtUpByTheHandshake) {
    std::string e = host_->errors();
    size_t init = e.find("host: Init Container."), load = e.find("host: Load game..."),
           ready = e.find("host: Game API Ready:pellory.marshwell"), loaded = e.find("gameIsLoaded:");
    ASSERT_NE(init, std::string::npos) << e;
    ASSERT_NE(load, std::string::npos);
    ASSERT_NE(loaded, std::string::npos);
    ASSERT_NE(ready, std::string::npos);
    EXPECT_LT(init, load);
    EXPECT_LT(loaded, ready);
    EXPECT_EQ(e.find("action continue"), std::string::npos);
    host_->signal(SIGTERM);
    EXPECT_EQ(host_->waitForExit(10000), 0);
}

TEST_F(HostWindowTest, FocusAwayAndBackPausesAndResumesTheGameOnceEach) {
    focus(window_);
    pumpFor(300);
    // Another program's window (this test's) takes the focus, then the host's takes it back.
    GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(other), "elsewhere");
    gtk_window_set_default_size(GTK_WINDOW(other), 200, 100);
    gtk_widget_show_all(other);
    pumpFor(300);
    focus(gdk_x11_window_get_xid(gtk_widget_get_window(other)));
    EXPECT_TRUE(host_->waitFor("on container message:plwGamePausing/0", 5000)) << host_->errors();
    focus(window_);
    EXPECT_TRUE(host_->waitFor("on container message:plwGameResumed/0", 5000)) << host_->errors();
    pumpFor(500);
    gtk_widget_destroy(other);

    EXPECT_EQ(host_->count("on container message:plwGamePausing/0"), 1u) << host_->errors();
    EXPECT_EQ(host_->count("on container message:plwGameResumed/0"), 1u) << host_->errors();
    // The main menu's music stops with the focus and starts again when it comes back.
    std::string e = host_->errors();
    size_t pausing = e.find("on container message:plwGamePausing/0"),
           resumed = e.find("on container message:plwGameResumed/0");
    EXPECT_NE(e.rfind("music started:music", pausing), std::string::npos) << "no music on the main menu\n" << e;
    size_t stopped = e.find("music stopped:music", pausing);
    EXPECT_LT(stopped, resumed) << "the music played on while the focus was away\n" << e;
    EXPECT_NE(e.find("music started:music", resumed), std::string::npos) << e;
    EXPECT_EQ(host_->count("music stopped:music"), 1u) << e;

    host_->signal(SIGTERM);
    EXPECT_EQ(host_->waitForExit(10000), 0);
    expectQuitSequence();
}

TEST_F(HostWindowTest, MainMenusQuitButtonRunsTheQuitSequenceAndExitsZero) {
    // The centre of the main menu's Quit button; the stage fills the window at scale 1.
    EXPECT_EQ(runCommand({"xdotool", "mousemove", "--window", std::to_string(window_), "512", "466", "click", "1"}), 0);
    EXPECT_EQ(host_->waitForExit(10000), 0) << host_->errors();
    EXPECT_EQ(host_->count("host: GameAPIEvent:plRequestQuitGame"), 1u) << host_->errors();
    EXPECT_EQ(host_->count("host: Game Quit."), 1u);
    expectQuitSequence();
}

TEST_F(HostWindowTest, SigintRunsTheQuitSequenceAndExitsZero) {
    host_->signal(SIGINT);
    EXPECT_EQ(host_->waitForExit(10000), 0);
    expectQuitSequence();
}

TEST_F(HostWindowTest, CloseButtonRunsTheQuitSequenceAndExitsZero) {
    // What a window manager sends when its close button is pressed.
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window_;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window_, False, NoEventMask, &close);
    XFlush(display);
    EXPECT_EQ(host_->waitForExit(10000), 0) << host_->errors();
    expectQuitSequence();
}

TEST_F(HostWindowTest, ConsoleStandsBesideTheGameWhichKeepsTheKeys) {
    unsigned long console = host_->window("Test console", 5000);
    ASSERT_NE(console, 0u) << "no console window";
    EXPECT_EQ(geometry(console), (std::vector<int>{1024, 0, 600, 800}));
    EXPECT_NE(commandOutput({"xdotool", "getwindowfocus"}), std::to_string(console) + "\n")
        << "the console took the focus";
    // A key with the pointer over the game after the console appeared: the game hears it.
    EXPECT_EQ(runCommand({"xdotool", "mousemove", "--window", std::to_string(window_), "300", "300"}), 0);
    pressN();
    EXPECT_TRUE(host_->waitFor(HEARD_N, 5000)) << host_->errors();
    host_->signal(SIGTERM);
    EXPECT_EQ(host_->waitForExit(10000), 0);
}

TEST_F(HostWindowTest, ConsolesPauseResumeAndQuitActOnTheGameAndQuitLeavesAnEmptyWindow) {
    unsigned long console = host_->window("Test console", 5000);
    ASSERT_NE(console, 0u);
    focus(window_);
    pumpFor(300);
    for (const char* label : {"Pause", "Resume"}) {
        auto [x, y] = consoleButton(label);
        clickAt(console, x, y);
        pumpFor(300);
    }
    EXPECT_TRUE(host_->waitFor("on container message:plwGameResumed/0", 5000)) << host_->errors();
    EXPECT_EQ(host_->count("on container message:plwGamePausing/0"), 1u) << host_->errors();
    EXPECT_EQ(host_->count("on container message:plwGameResumed/0"), 1u);
    // Pause stopped the music while the application kept the focus; Resume started it again.
    std::string e = host_->errors();
    size_t pausing = e.find("on container message:plwGamePausing/0");
    EXPECT_NE(e.find("music stopped:music", pausing), std::string::npos) << e;

    auto [qx, qy] = consoleButton("Quit");
    clickAt(console, qx, qy);
    EXPECT_TRUE(host_->waitFor("on container message:plwGameQuitting/0", 5000)) << host_->errors();
    expectQuitSequence();
    EXPECT_FALSE(host_->waitForExit(1000)) << "Quit ends the game, not the application";
    // The game's window is left empty: one colour all over.
    pumpFor(300);
    std::vector<std::pair<int, int>> points;
    for (int y = 5; y < 600; y += 97)
        for (int x = 5; x < 1024; x += 101) points.push_back({x, y});
    auto px = test::screenPixels(points);
    ASSERT_FALSE(px.empty());
    for (size_t i = 0; i < px.size(); i++)
        ASSERT_EQ(px[i], px[0]) << "at " << points[i].first << "," << points[i].second;
    host_->signal(SIGTERM);
    EXPECT_EQ(host_->waitForExit(10000), 0);
}

TEST_F(HostWindowWithShippedSettingsTest,
       MoreGamesShowsThePageWhoseLinksGoToTheHandlerAndCloseGivesTheGameItsKeysBack) {
    focus(window_);
    pumpFor(300);
    // The main menu's More Games button.
    clickAt(window_, 642, 346);
    ASSERT_TRUE(host_->waitFor("on container message:plwMoreGamesShowing/0", 5000)) << host_->errors();
    // The page's first card, white on the panel's grey, once it has loaded.
    bool shown = false;
    for (int i = 0; i < 40 && !shown; i++) {
        pumpFor(250);
        auto px = test::screenPixels({{800, 120}});
        shown = !px.empty() && px[0] == (test::Pixel{255, 255, 255});
    }
    if (!shown) cairo_surface_destroy(test::screenshot((dir_.parent_path() / "mw-more-games-failed.png").string()));
    ASSERT_TRUE(shown) << "the page did not show\n" << host_->errors();
    pressN();
    clickAt(window_, 152, 120); // the link to another game
    clickAt(window_, 140, 294); // the link to a new window
    EXPECT_TRUE(host_->waitFor("ShimURLHandler: link https://www.pellory-games.example/games/ not opened", 5000))
        << host_->errors();
    EXPECT_EQ(host_->count("ShimURLHandler: link https://www.pellory-games.example/games/hidden-harbour not opened "
                           "(this build opens no links)"),
              1u);
    pressN();
    pumpFor(500);
    EXPECT_EQ(host_->count(HEARD_N), 0u) << "the game heard keys while the page was shown";

    // The Close button, where the page places it.
    ui::SimpleButton close(std::make_shared<InlineCommand>("Close", [] {}));
    const double b = close.height();
    clickAt(window_, 1024 - close.width() - b * 0.2 + close.width() / 2, 600 - b - b * 0.2 - 10 + b / 2);
    ASSERT_TRUE(host_->waitFor("on container message:plwMoreGamesDismissed/0", 5000)) << host_->errors();
    pressN();
    EXPECT_TRUE(host_->waitFor(HEARD_N, 5000)) << "the keys did not come back to the game\n" << host_->errors();
    host_->signal(SIGTERM);
    EXPECT_EQ(host_->waitForExit(10000), 0);
}

} // namespace
} // namespace host::ui::test
