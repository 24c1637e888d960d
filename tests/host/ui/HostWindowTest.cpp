// The real testing build of the host (build/out/host) with the real game module in its window
// on the test display: the splash, the main menu brought up by the handshake, focus moved away
// to another program's window and back (the music stopping and starting again), and the quit
// sequence from the main menu's Quit button, SIGTERM, SIGINT and the close button, each ending
// the program with status 0.
#include "HostProcess.h"
#include "RunCommand.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <csignal>
#include <filesystem>
#include <unistd.h>

namespace host::ui::test {
namespace {

namespace fs = std::filesystem;

// The module's trace once the game object has made its first menu, the main menu.
constexpr const char* MAIN_MENU = "DifferenceGame: the first menu is \"root\"";
// The game's fade-in and the menu's own.
constexpr int FADE_IN_MS = 1500;
constexpr int START_MS = 20000;

class HostWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestDisplay::get()) GTEST_SKIP() << "Xvfb is not installed";
        dir_ = fs::temp_directory_path() /
               ("mw-host-window-" + std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        host_ = std::make_unique<HostProcess>(std::string(MW_OUT_DIR) + "/host", std::vector<std::string>{},
                                              std::vector<std::string>{"MW_LOG=1", "SDL_AUDIODRIVER=dummy",
                                                                       "MW_DATA_DIR=" + (dir_ / "data").string()},
                                              dir_ / "stderr.txt");
        ASSERT_TRUE(host_->started());
        ASSERT_TRUE(host_->waitFor(MAIN_MENU, START_MS)) << host_->errors();
        window_ = host_->window("Marshwell", 5000);
        ASSERT_NE(window_, 0u) << "no window of the host";
        pumpFor(FADE_IN_MS);
    }
    void TearDown() override {
        host_.reset();
        fs::remove_all(dir_);
    }
    void focus(unsigned long window) { EXPECT_EQ(runCommand({"xdotool", "windowfocus", std::to_string(window)}), 0); }
    // The quit sequence in the host's log and the module's trace, in its order.
    void expectQuitSequence() {
        std::string e = host_->errors();
        size_t shutting = e.find("host: shutting down game"), quitting = e.find("on container message:plwGameQuitting/0");
        ASSERT_NE(shutting, std::string::npos) << e;
        ASSERT_NE(quitting, std::string::npos) << e;
        EXPECT_LT(shutting, quitting);
    }

    fs::path dir_;
    std::unique_ptr<HostProcess> host_;
    unsigned long window_ = 0;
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
    size_t pausing = e.find("on container message:plwGamePausing/0"), resumed = e.find("on container message:plwGameResumed/0");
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

} // namespace
} // namespace host::ui::test
