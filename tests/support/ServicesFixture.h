#pragma once
// Base of the tests of saved progress, external interfaces and statistics: clean module
// stores, a fresh loop, records in a folder of the test's own, links that only get recorded,
// and an analytics client that queues without sending until a test asks it to.
#include "engine/ExternalAPIManager.h"
#include "engine/StatsManager.h"
#include "runtime/clock/Loop.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/net/AnalyticsClient.h"
#include "runtime/net/WebClient.h"
#include "runtime/storage/RecordFolder.h"
#include "tests/support/CleanEngineTest.h"
#include "tests/support/RecordingUrlOpener.h"
#include "tests/support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::test {

// An external interface that keeps every event it receives and answers what it is told to.
class RecordingAPI : public externalAPIs::ExternalAPIBase {
public:
    struct Event {
        std::string name;
        std::vector<externalAPIs::EventArgument> args;
    };
    RecordingAPI() : ExternalAPIBase(nullptr) {}
    void doAction(const std::string& eventName, const std::vector<externalAPIs::EventArgument>& args) override {
        events.push_back({eventName, args});
        if (onEvent) onEvent(eventName);
    }
    double random() override { return randomAnswer; }
    std::string translateText(const std::string&) override { return translation; }

    std::vector<Event> events;
    std::function<void(const std::string&)> onEvent;
    double randomAnswer = -1;
    std::string translation;
};

class ServicesFixture : public CleanEngineTest {
protected:
    void SetUp() override {
        CleanEngineTest::SetUp();
        runtime::storage::RecordFolder::useForTests(records_.path());
        opener_ = std::make_shared<runtime::net::RecordingUrlOpener>();
        runtime::net::UrlOpener::setCurrent(opener_);
        // An address where nothing listens: events queue, and nothing leaves unless flushed.
        runtime::net::AnalyticsClient::useServiceUrlForTests("http://127.0.0.1:9/collect");
        root_ = std::make_shared<runtime::display::Sprite>();
    }
    void TearDown() override {
        root_.reset();
        CleanEngineTest::TearDown();
    }
    static std::vector<nlohmann::json> queuedStats() { return runtime::net::AnalyticsClient::instance().queued(); }
    static nlohmann::json metric(const std::string& name, const std::string& group) {
        return {{"type", "metric"}, {"name", name}, {"group", group}};
    }

    runtime::testing::TempFolder records_;
    std::shared_ptr<runtime::net::RecordingUrlOpener> opener_;
    std::shared_ptr<runtime::display::Sprite> root_;
};

} // namespace engine::test
