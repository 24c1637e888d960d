#pragma once
// Base of the game host's tests: a fresh loop on the manual clock, an empty debug log, links
// that are only recorded, an analytics visit that queues without sending, and the host's log
// caught line by line. The game is the fixture module (tests/host/fixtures).
#include "host/gamewrapper/AppContext.h"
#include "host/gamewrapper/BuildSettings.h"
#include "host/gamewrapper/GameWrapper.h"
#include "host/gamewrapper/Main.h"
#include "runtime/ResetForTests.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Deferred.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/net/AnalyticsClient.h"
#include "runtime/net/WebClient.h"
#include "tests/support/RecordingUrlOpener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host::gamewrapper::test {

// A link handler that keeps what it is handed.
struct RecordingURLHandler : URLHandler {
    std::vector<ParsedURL> handled;
    void handleURL(const ParsedURL& url) override { handled.push_back(url); }
};

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        runtime::resetForTests();
        freshLoop(1024, 600);
    }
    // The host's own state, then the runtime's.
    void TearDown() override {
        Main::reset();
        BuildSettings::reset();
        runtime::resetForTests();
    }

    // A new loop whose stage has the given size (the stage-size seam of the placement).
    void freshLoop(int stageWidth, int stageHeight) {
        runtime::clock::Loop::reset(true, stageWidth, stageHeight);
        runtime::core::Log::reset();
        opener = std::make_shared<runtime::net::RecordingUrlOpener>();
        runtime::net::UrlOpener::setCurrent(opener);
        // An address where nothing listens: events queue, and nothing leaves unless flushed.
        runtime::net::AnalyticsClient::useServiceUrlForTests("http://127.0.0.1:9/collect");
        runtime::net::AnalyticsClient::instance().startVisit(6102, "0000000000000000", "testkey",
                                                             "https://test.example/");
        hostLog.clear();
    }

    runtime::clock::Loop& loop() { return runtime::clock::Loop::instance(); }
    runtime::display::Stage& stage() { return loop().stage(); }

    // The host's log, each message as "level: message".
    LogFunction catchLog() {
        return [this](const std::string& message, int level) {
            hostLog.push_back(std::to_string(level) + ": " + message);
        };
    }
    bool hostLogged(const std::string& line) const {
        return std::find(hostLog.begin(), hostLog.end(), line) != hostLog.end();
    }
    // The lines of the debug log that begin with `prefix`, without it.
    static std::vector<std::string> logLinesAfter(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& l : runtime::core::Log::lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
        return out;
    }
    // The module fixture's own lines in the debug log, without their "fixture: ".
    static std::vector<std::string> fixtureLines() { return logLinesAfter("fixture: "); }
    static AppContext contextWith(std::shared_ptr<URLHandler> handler, std::vector<DirectLink> links = {}) {
        AppContext c = AppContext::DesktopContext(BuildSettings{});
        c.urlHandler = std::move(handler);
        c.directLinks = std::move(links);
        return c;
    }

    // Runs frames until `done` holds; false when it does not within `limitMs` of the clock.
    bool runUntil(const std::function<bool()>& done, double limitMs = 10000) {
        double end = loop().now() + limitMs;
        while (!done() && loop().now() < end) loop().nextFrame();
        return done();
    }
    // Runs a loaded module's action hook as the host's test tools do.
    static void moduleAction(const std::shared_ptr<runtime::module::LoadedModule>& m, const std::string& text) {
        ASSERT_TRUE(m) << "no module loaded";
        runtime::core::Domain::Scope scope(m->domain());
        m->table().testHooks->runAction(text.c_str());
        runtime::clock::Loop::endOfEvent();
    }
    static void gameAction(GameWrapper& wrapper, const std::string& text) {
        moduleAction(wrapper.gameLoader()->module(), text);
    }
    static size_t queuedMetrics(const std::string& name, const std::string& group) {
        size_t n = 0;
        for (const auto& e : runtime::net::AnalyticsClient::instance().queued())
            n += e.value("type", "") == "metric" && e.value("name", "") == name && e.value("group", "") == group;
        return n;
    }

    std::shared_ptr<runtime::net::RecordingUrlOpener> opener;
    std::vector<std::string> hostLog;
};

} // namespace host::gamewrapper::test
