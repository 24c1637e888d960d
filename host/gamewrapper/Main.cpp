/*
 * Starts the host in a fixed order: stage scaling, settings and platform context, analytics visit,
 * then the controller, which takes over the context and shell. The controller sits in a static
 * that main fills and reset empties.
 */
#include "host/gamewrapper/Main.h"

#include "host/gamewrapper/BuildSettings.h"
#include "host/gamewrapper/SingleAppController.h"
#include "host/gamewrapper/StoreBuild.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"
#include "runtime/net/AnalyticsClient.h"

namespace host::gamewrapper {

// Created on the first call, so it does not depend on the order in which other statics are set up.
std::unique_ptr<AppController>& Main::controller() {
    static std::unique_ptr<AppController> c;
    return c;
}

void Main::main(AppShell shell, const std::string& gameFile) {
    auto& stage = runtime::clock::Loop::instance().stage();
    // One unit is one screen pixel; the stage was aligned top-left from the start.
    try {
        stage.setScaleMode(runtime::display::StageScaleMode::NO_SCALE);
    } catch (const runtime::display::StageAccessError& e) {
        // A stage that refuses the scale mode is logged and the start goes on.
        runtime::core::Log::write(std::string("host: ") + e.what());
    }
    const BuildSettings& settings = BuildSettings::current();
    AppContext context = AppContext::forPlatform(StoreBuild::platform(), settings);
    const auto& a = settings.analytics;
    runtime::net::AnalyticsClient::instance().startVisit(a.gameNumber, a.guid, a.apiKey, a.source);
    // The new controller is built completely before it is stored, so appController() does not
    // return it while its constructor runs.
    controller() =
        std::make_unique<SingleAppController>(stage, SCREEN_RECT, std::move(context), std::move(shell), gameFile);
}

} // namespace host::gamewrapper
