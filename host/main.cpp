// The host application: loads the game module from the file beside it and shows its stage in
// a window, or runs it headless from a script (--headless --script FILE).
#include "host/ui/StageWindow.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Guard.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/headless/ScriptRunner.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/net/LoggingUrlOpener.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtk/gtk.h>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* MODULE_FILE = "libmarshwell.so";
constexpr int STAGE_WIDTH = 1024, STAGE_HEIGHT = 600;

struct Options {
    bool headless = false;
    std::string script, dataDir;
    bool seeded = false;
    uint64_t seed = 0;
};

std::string exePath() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    buf[n] = 0;
    return buf;
}

std::string besideExe(const std::string& file) {
    std::string exe = exePath();
    return exe.substr(0, exe.rfind('/') + 1) + file;
}

int usage(const char* why) {
    std::fprintf(stderr, "host: %s\nusage: host [--headless --script FILE] [--seed N] [--data-dir DIR]\n", why);
    return 2;
}

bool parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return error = a + " needs a value", false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--script") { if (!value(o.script)) return false; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (a == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            o.seed = std::strtoull(v.c_str(), &end, 10);
            if (!end || *end) return error = "--seed needs a whole number", false;
            o.seeded = true;
        } else return error = "unknown option " + a, false;
    }
    if (o.headless && o.script.empty()) return error = "--headless needs --script FILE", false;
    return true;
}

// Loads the module and puts its root on the stage, at the module's own frame rate.
std::shared_ptr<runtime::module::LoadedModule> startModule() {
    std::string error;
    auto module = runtime::module::ModuleLoader::loadFile(besideExe(MODULE_FILE), error);
    if (!module) {
        std::fprintf(stderr, "host: %s\n", error.c_str());
        return nullptr;
    }
    auto& stage = runtime::clock::Loop::instance().stage();
    if (module->table().frameRate > 0) stage.setFrameRate(module->table().frameRate);
    // The module starts when its root reaches the stage: an error it does not catch there is
    // logged like any other uncaught error of the module, and the host goes on.
    runtime::core::guarded("the start of the game module", [&] { stage.addChild(module->root()); });
    runtime::clock::Loop::endOfEvent();
    return module;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parse(argc, argv, o, error)) return usage(error.c_str());
    if (!o.dataDir.empty()) setenv("MW_DATA_DIR", o.dataDir.c_str(), 1);
    if (o.seeded) runtime::core::Random::seed(o.seed);
    runtime::core::Log::setEcho(std::getenv("MW_LOG") != nullptr);

    runtime::clock::Loop::reset(o.headless, STAGE_WIDTH, STAGE_HEIGHT);
    runtime::clock::Loop::instance().stage().setOwnerURL("file://" + exePath());

    if (o.headless) {
        runtime::net::UrlOpener::setCurrent(std::make_shared<runtime::net::LoggingUrlOpener>());
        std::ifstream script(o.script);
        if (!script) return usage(("cannot read script " + o.script).c_str());
        auto module = startModule();
        if (!module) return 1;
        runtime::headless::ScriptRunner runner(module);
        int rc = runner.run(script, error);
        if (rc) std::fprintf(stderr, "host: %s\n", error.c_str());
        module->unload();
        runtime::clock::Loop::instance().advance(0);
        return rc;
    }

    gtk_init(&argc, &argv);
    auto module = startModule();
    if (!module) return 1;
    host::ui::StageWindow window("Marshwell", STAGE_WIDTH, STAGE_HEIGHT);
    window.show();
    gtk_main();
    module->unload();
    return 0;
}
