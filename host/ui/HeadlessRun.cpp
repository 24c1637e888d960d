#include "host/ui/HeadlessRun.h"

#include "host/gamewrapper/HostLog.h"
#include "host/gamewrapper/Main.h"
#include "runtime/clock/Loop.h"
#include "runtime/headless/ScriptRunner.h"

namespace host::ui {

using gamewrapper::Main;
using runtime::clock::Loop;

runtime::core::Result<void> HeadlessRun::run(std::istream& script, const std::string& gameFile,
                                             std::optional<std::string> configuration) {
    bool exitRequested = false;
    gamewrapper::AppShell shell;
    shell.logSink = &gamewrapper::HostLog::toTrace;
    shell.exit = [&exitRequested] { exitRequested = true; };
    shell.gameConfiguration = std::move(configuration);
    Main::main(shell, gameFile);
    auto& loop = Loop::instance();
    auto& wrapper = Main::appController()->gameWrapper();
    auto stopping = [&] { return exitRequested || stopSignal_ != 0; };
    // Through the splash and the pause to the game's finished load (or its failure).
    auto started = [&] {
        auto loader = wrapper.gameLoader();
        return wrapper.hasApiProxy() || (loader && !loader->loading() && !loader->module());
    };
    while (!started() && !stopping() && loop.now() < START_LIMIT_MS) loop.nextFrame();

    runtime::headless::ScriptRunner::Target target;
    target.module = [&wrapper] {
        auto loader = wrapper.gameLoader();
        return loader ? loader->module() : nullptr;
    };
    target.stopRequested = stopping;
    runtime::headless::ScriptRunner runner(target);
    auto ran = runner.run(script);

    // The quit sequence, whatever ended the run (after the game's own request it has run already).
    Main::appController()->quitGame();
    Main::reset();
    loop.advance(0);
    return ran;
}

} // namespace host::ui
