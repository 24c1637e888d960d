// The host application: shows the splash, loads the game module from the file beside it and
// shows the game in a window, or runs it headless from a script (--headless --script FILE).
// --config FILE gives the game a configuration document in place of the one it carries; a file
// that cannot be read or parsed stops the host before anything starts.
// SIGTERM and SIGINT, like the window's close button, end it through the game's quit sequence,
// run from the main loop.
#include "host/gamewrapper/Main.h"
#include "host/gamewrapper/GameConfigurationFile.h"
#include "host/gamewrapper/HostLog.h"
#include "host/gamewrapper/StoreBuild.h"
#include "host/ui/GtkNativeWindow.h"
#include "host/ui/GtkTextClipboard.h"
#include "host/ui/GtkWebView.h"
#include "host/ui/HeadlessRun.h"
#include "host/ui/StageWindow.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Deferred.h"
#include "runtime/core/Guard.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/Result.h"
#include "runtime/display/Stage.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/net/LoggingUrlOpener.h"
#include "runtime/text/RecordingClipboard.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using host::gamewrapper::Main;

// The size of the stage and also the initial content size of the window.
constexpr int STAGE_WIDTH = 1024, STAGE_HEIGHT = 600;

struct Options {
    bool headless = false, help = false;
    std::string script, dataDir, configFile;
    std::optional<std::string> configuration;
    bool seeded = false;
    uint64_t seed = 0;
    // Whether a request for full screen is granted; unset: refused headless, granted in the window.
    std::optional<bool> fullScreen;
};

std::string programName(const char* argv0) {
    std::string p = argv0 ? argv0 : "host";
    return p.substr(p.rfind('/') + 1);
}

std::string usageText(const std::string& program) {
    return "usage: " + program +
           " [--headless --script FILE] [--config FILE] [--seed N] [--data-dir DIR] [--full-screen grant|refuse] "
           "[--help]\n"
           "Shows the game in a window (the " +
           std::string(host::gamewrapper::StoreBuild::name()) +
           " store build).\n"
           "  --headless       run without a window, on a manual clock, as fast as possible\n"
           "  --script FILE    the commands of a headless run (needed with --headless); the format is\n"
           "                   described at the top of runtime/headless/ScriptRunner.h\n"
           "  --config FILE    play with the configuration document FILE (root element difGame) in\n"
           "                   place of the one built into the game\n"
           "  --seed N         start the random numbers from the whole number N\n"
           "  --data-dir DIR   keep saved progress in DIR instead of the user's data directory\n"
           "  --full-screen grant|refuse\n"
           "                   whether the game's requests for full screen are granted (default:\n"
           "                   refused headless, granted in the window)\n"
           "  --help           print this text and exit\n";
}

int usage(const std::string& program, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n%s", program.c_str(), why.c_str(), usageText(program).c_str());
    return 2;
}

runtime::core::Result<Options> parse(int argc, char** argv) {
    using runtime::core::Failure;
    Options o;
    std::string error;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return error = a + " needs a value", false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--script") {
            if (!value(o.script)) return Failure{error};
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return Failure{error};
        } else if (a == "--config") {
            if (!value(o.configFile)) return Failure{error};
        } else if (a == "--full-screen") {
            if (!value(v)) return Failure{error};
            if (v != "grant" && v != "refuse") return Failure{"--full-screen needs grant or refuse"};
            o.fullScreen = v == "grant";
        } else if (a == "--seed") {
            if (!value(v)) return Failure{error};
            char* end = nullptr;
            o.seed = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || !end || *end) return Failure{"--seed needs a whole number"};
            o.seeded = true;
        } else
            return Failure{"unknown option " + a};
    }
    if (o.headless && o.script.empty() && !o.help) return Failure{"--headless needs --script FILE"};
    return o;
}

// readlink adds no terminating zero, so one byte of the buffer is held back for it. The result is
// empty when the link cannot be read.
std::string exePath() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    buf[n] = 0;
    return buf;
}

void onHeadlessSignal(int) { host::ui::HeadlessRun::requestStop(); }

// The quit sequence of the game's own request: notify the game, dispose it, unload it, exit.
gboolean onWindowSignal(gpointer) {
    runtime::core::guarded("quit signal", [] {
        if (Main::appController()) Main::appController()->onGameQuit();
    });
    runtime::clock::Loop::endOfEvent();
    return G_SOURCE_CONTINUE;
}

int runHeadless(const Options& o, const std::string& program) {
    runtime::net::UrlOpener::setCurrent(std::make_shared<runtime::net::LoggingUrlOpener>());
    runtime::text::Clipboard::setCurrent(std::make_shared<runtime::text::RecordingClipboard>());
    std::ifstream script(o.script);
    if (!script) return usage(program, "cannot read script " + o.script);
    struct sigaction sa {};
    sa.sa_handler = &onHeadlessSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    auto ran = host::ui::HeadlessRun::run(script, "", o.configuration);
    if (ran) return 0;
    std::fprintf(stderr, "%s: %s\n", program.c_str(), ran.error().c_str());
    return 1;
}

// A headless stage has no screen to fill: granting full screen only changes its display state.
void grantHeadlessFullScreen(runtime::display::Stage& stage) {
    stage.setFullScreenHandler([&stage](bool want) {
        stage.fullScreenChanged(want);
        return true;
    });
}

int runWindow(int argc, char** argv, const Options& o, bool grantFullScreen) {
    // The web page's process draws the same without GPU compositing, in far less memory.
    g_setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", FALSE);
    gtk_init(&argc, &argv);
    host::ui::StageWindow window("Marshwell", STAGE_WIDTH, STAGE_HEIGHT);
    runtime::text::Clipboard::setCurrent(std::make_shared<host::ui::GtkTextClipboard>());
    // A refused request raises the refusal inside the game, which then shows its notice.
    if (!grantFullScreen) runtime::clock::Loop::instance().stage().setFullScreenHandler([](bool) { return false; });
    host::gamewrapper::AppShell shell;
    shell.logSink = &host::gamewrapper::HostLog::toTrace;
    // The test console stands beside the game's window; the more-games page lies over its stage.
    shell.makeWindow = [](const host::ui::NativeWindowOptions& options) {
        return std::make_unique<host::ui::GtkNativeWindow>(options, STAGE_WIDTH);
    };
    shell.makeWebView = [&window] { return std::make_unique<host::ui::GtkWebView>(window); };
    // Takes effect once control is back in the main loop.
    shell.exit = [] { gtk_main_quit(); };
    shell.gameConfiguration = o.configuration;
    Main::main(shell);
    window.setQuitHandler([] { onWindowSignal(nullptr); });
    guint term = g_unix_signal_add(SIGTERM, &onWindowSignal, nullptr);
    guint interrupt = g_unix_signal_add(SIGINT, &onWindowSignal, nullptr);
    window.show();
    gtk_main();
    g_source_remove(term);
    g_source_remove(interrupt);
    Main::reset();
    runtime::core::Deferred::drain();
    runtime::module::ModuleLoader::releasePending();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string program = programName(argc > 0 ? argv[0] : nullptr);
    auto parsed = parse(argc, argv);
    if (!parsed) return usage(program, parsed.error());
    Options& o = *parsed;
    if (o.help) {
        std::fputs(usageText(program).c_str(), stdout);
        return 0;
    }
    if (!o.configFile.empty()) {
        std::string text, error;
        if (!host::gamewrapper::GameConfigurationFile::read(o.configFile, text, error)) {
            std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
            return 2;
        }
        o.configuration = std::move(text);
    }
    if (!o.dataDir.empty()) setenv("MW_DATA_DIR", o.dataDir.c_str(), 1);
    if (o.seeded) runtime::core::Random::seed(o.seed);
    runtime::core::Log::setEcho(std::getenv("MW_LOG") != nullptr);

    runtime::clock::Loop::reset(o.headless, STAGE_WIDTH, STAGE_HEIGHT);
    auto& stage = runtime::clock::Loop::instance().stage();
    stage.setOwnerURL("file://" + exePath());
    // The display root is aligned to its top-left corner from the start, before the entry runs.
    stage.setAlign(runtime::display::StageAlign::TOP_LEFT);
    if (o.headless) {
        if (o.fullScreen.value_or(false)) grantHeadlessFullScreen(stage);
        return runHeadless(o, program);
    }
    return runWindow(argc, argv, o, o.fullScreen.value_or(true));
}
