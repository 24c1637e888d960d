/*
 * Sets up the process for a headless run, hands it a script and reads the loaded game's variables
 * back. The constructor changes process-wide state (the URL opener, MW_DATA_DIR, the random seed,
 * the log echo, the loop and its stage), so an object has to exist before run() is called, which
 * takes none of this as an argument. gameState() is static and finds the game through the host's
 * own controller, so a callback in the middle of a script can use it.
 */
#include "tests/endtoend/support/InProcessHost.h"

#include "host/gamewrapper/AppController.h"
#include "host/gamewrapper/GameConfigurationFile.h"
#include "host/gamewrapper/GameWrapper.h"
#include "host/gamewrapper/Main.h"
#include "host/ui/HeadlessRun.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Domain.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/module/Loader.h"

#include <cstdlib>

namespace endtoend {

InProcessHost::InProcessHost(const std::filesystem::path& dataDir, uint64_t seed)
    : opener_(std::make_shared<runtime::net::RecordingUrlOpener>()) {
    runtime::net::UrlOpener::setCurrent(opener_);
    setenv("MW_DATA_DIR", dataDir.c_str(), 1);
    runtime::core::Random::seed(seed);
    // The trace on standard error with MW_LOG=1, as the program gives it.
    runtime::core::Log::setEcho(std::getenv("MW_LOG") != nullptr);
    runtime::clock::Loop::reset(true, 1024, 600);
    runtime::clock::Loop::instance().stage().setAlign(runtime::display::StageAlign::TOP_LEFT);
}

InProcessHost::~InProcessHost() { runtime::net::UrlOpener::reset(); }

runtime::core::Result<void> InProcessHost::run(std::istream& script, const std::filesystem::path& configFile) {
    if (configFile.empty()) return host::ui::HeadlessRun::run(script);
    std::string text, error;
    // An unreadable file ends the call here with its error text, before a line of the script has
    // run.
    if (!host::gamewrapper::GameConfigurationFile::read(configFile.string(), text, error))
        return runtime::core::Failure{error};
    return host::ui::HeadlessRun::run(script, "", text);
}

std::optional<nlohmann::json> InProcessHost::gameState() {
    auto* controller = host::gamewrapper::Main::appController();
    if (!controller) return std::nullopt;
    auto loader = controller->gameWrapper().gameLoader();
    auto module = loader ? loader->module() : nullptr;
    if (!module || !module->table().testHooks || !module->table().testHooks->dumpState) return std::nullopt;
    const auto* hooks = module->table().testHooks;
    std::string text;
    {
        // The hook is called inside the module's own domain. Its text is copied into a host string
        // before freeText hands the buffer back to the module.
        runtime::core::Domain::Scope scope(module->domain());
        char* json = hooks->dumpState();
        if (!json) return std::nullopt;
        text = json;
        hooks->freeText(json);
    }
    // With exceptions turned off, malformed text gives a discarded value, which the caller gets as
    // no state.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

} // namespace endtoend
