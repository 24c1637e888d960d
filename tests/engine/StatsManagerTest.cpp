// The statistics facade: its identifiers, its switch, and what reaches the analytics service.
#include "tests/support/ServicesFixture.h"

#include "engine/core/ActionManager.h"
#include "tests/support/LoopbackServer.h"

namespace engine::test {
namespace {

using core::ActionManager;

// Checks which identifiers the facade reads from the configuration, when plays and metrics are
// dropped or queued, and what the analytics service receives. Each test builds the facade from a
// tracking element. Those that switch tracking on start a session, which opens the visit, before
// they record anything. Delivery tests point the process-wide analytics client at a loopback
// server, flush it, and turn the event loop until the request is through.
class StatsManagerTest : public ServicesFixture {
protected:
    std::unique_ptr<StatsManager> make(const std::string& tracking) {
        // The configuration has to be in place before the facade is constructed, as its
        // identifiers come from there. An empty string gives a configuration with no tracking
        // element at all.
        core::DataXML::setSource("<difGame><config>" + tracking + "</config></difGame>");
        return std::make_unique<StatsManager>(root_.get());
    }
};

TEST_F(StatsManagerTest, IdentifiersComeFromTheGameIdOrElseFromTheGameNumber) {
    struct Case {
        std::string tracking;
        double swfID;
        std::string guid, apiKey;
    };
    // A gameid that is not empty selects gameid and guid: 12 and "g-1". An empty or absent one
    // selects gameNumber and id: 99 and "i-9". The apiKey is read the same way in both cases.
    // Whatever is absent becomes 0 or an empty string.
    for (const Case& c : {
             Case{R"(<swfTracking gameid="12" guid="g-1" apiKey="k1" gameNumber="99" id="i-9"/>)", 12, "g-1", "k1"},
             Case{R"(<swfTracking gameid="" guid="g-1" apiKey="k1" gameNumber="99" id="i-9"/>)", 99, "i-9", "k1"},
             Case{R"(<swfTracking guid="g-1" gameNumber="99" id="i-9"/>)", 99, "i-9", ""},
             Case{R"(<swfTracking enabled="false"/>)", 0, "", ""},
             Case{"", 0, "", ""},
         }) {
        auto stats = make(c.tracking);
        EXPECT_EQ(stats->swfID(), c.swfID) << c.tracking;
        EXPECT_EQ(stats->guid(), c.guid) << c.tracking;
        EXPECT_EQ(stats->apiKey(), c.apiKey) << c.tracking;
        EXPECT_FALSE(stats->enabled());
        // The facade of the previous case ended with its loop pass, so the global pointer must
        // name the new one.
        EXPECT_EQ(StatsManager::REFERENCE, stats.get());
    }
}

TEST_F(StatsManagerTest, WhileOffEveryPlayAndMetricIsDropped) {
    auto stats = make(R"(<swfTracking enabled="false" gameNumber="6102" id="x"/>)");
    stats->startGame();
    stats->customMetric("ShowScene_1", "ShowScene");
    // Two actions in one string, split at the semicolon, with one and with two parameters; both
    // forms are accepted and dropped.
    ActionManager::doAction("recordStat,a;recordStat,a,b");
    EXPECT_FALSE(runtime::net::AnalyticsClient::instance().visitStarted());
    EXPECT_TRUE(queuedStats().empty());
}

TEST_F(StatsManagerTest, OnceOnThePlaysAndMetricsFollowTheVisit) {
    runtime::clock::Loop::instance().stage().setOwnerURL("file:///opt/marshwell/host");
    runtime::clock::Loop::instance().stage().addChild(root_);
    auto stats = make(R"(<swfTracking enabled="true" gameNumber="6102" id="i-9"/>)");
    stats->startSession();
    EXPECT_TRUE(stats->enabled());
    stats->startGame();
    // The group is optional: without it the metric goes into "default".
    ActionManager::doAction("recordStat,main;recordStat,main,menuScreens");
    // One or two parameters are the limits. Both calls outside them throw and leave nothing in the
    // queue compared below.
    EXPECT_THROW(ActionManager::doAction("recordStat,a,b,c"), core::ActionError);
    EXPECT_THROW(ActionManager::doAction("recordStat"), core::ActionError);
    EXPECT_EQ(queuedStats(),
              (std::vector<nlohmann::json>{
                  {{"type", "visit"}}, {{"type", "play"}}, metric("main", "default"), metric("main", "menuScreens")}));
}

TEST_F(StatsManagerTest, TheVisitReachesTheAnalyticsServiceWithTheGamesIdentifiers) {
    runtime::testing::LoopbackServer server;
    // Set before the session starts, so that the visit and its events go to the local server.
    runtime::net::AnalyticsClient::useServiceUrlForTests(server.url("/collect"));
    runtime::clock::Loop::instance().stage().setOwnerURL("file:///opt/marshwell/host");
    runtime::clock::Loop::instance().stage().addChild(root_);
    auto stats = make(
        R"(<swfTracking enabled="true" gameNumber="6102" id="0a1b2c3d-0000-1111-2222-333344445555" apiKey="secret"/>)");
    stats->startSession();
    stats->customMetric("ShowScene_1", "ShowScene");
    runtime::net::AnalyticsClient::instance().flush();
    // Sending goes on in the background of the event loop, so the loop has to turn until the
    // client is done before the server's side is looked at.
    ASSERT_TRUE(runtime::testing::turnUntil([] { return !runtime::net::AnalyticsClient::instance().sending(); }));
    ASSERT_EQ(server.count(), 1u);
    auto got = server.received()[0];
    // The key travels in a header; the exact comparison of the visit below shows that it is not
    // repeated there.
    EXPECT_EQ(got.header("X-Api-Key"), "secret");
    auto body = nlohmann::json::parse(got.body);
    // The game number arrives as a number, although the configuration holds text, and the source
    // is the owner URL set on the stage.
    EXPECT_EQ(body["visit"], nlohmann::json({{"game", 6102},
                                             {"guid", "0a1b2c3d-0000-1111-2222-333344445555"},
                                             {"source", "file:///opt/marshwell/host"}}));
    // Index 1, because the visit itself is the first event of the batch.
    EXPECT_EQ(body["events"][1], metric("ShowScene_1", "ShowScene"));
    runtime::clock::Loop::instance().stage().removeChild(root_.get());
}

TEST_F(StatsManagerTest, UnderAHostTheHostsVisitCountsAndNeitherSidesEventsAreDropped) {
    runtime::testing::LoopbackServer server;
    runtime::net::AnalyticsClient::useServiceUrlForTests(server.url("/collect"));
    auto& analytics = runtime::net::AnalyticsClient::instance();
    // The host starts the one visit of the process, then records its own metric.
    analytics.startVisit(6102, "0000000000000000", "hostkey", "https://desktop.pellory-games.example/");
    analytics.customMetric("pellory.marshwell", "GamePlay");
    // The game's own tracking, switched on, finds the visit started and adds to it.
    runtime::clock::Loop::instance().stage().addChild(root_);
    auto stats = make(R"(<swfTracking enabled="true" gameNumber="77" id="game-guid" apiKey="gamekey"/>)");
    // With a visit already open, this starts no second one: the batch below has a single visit
    // event and keeps the host's game number, guid and key, not 77 and "gamekey".
    stats->startSession();
    stats->startGame();
    stats->customMetric("ShowScene_1", "ShowScene");
    // The host's own play, besides the one from startGame. Both are kept as separate events, in
    // the order in which they were recorded.
    analytics.recordPlay();
    analytics.flush();
    ASSERT_TRUE(runtime::testing::turnUntil([&] { return !analytics.sending(); }));
    ASSERT_EQ(server.count(), 1u);
    auto body = nlohmann::json::parse(server.received()[0].body);
    EXPECT_EQ(body["visit"]["game"], 6102);
    EXPECT_EQ(body["visit"]["guid"], "0000000000000000");
    EXPECT_EQ(server.received()[0].header("X-Api-Key"), "hostkey");
    EXPECT_EQ(body["events"], nlohmann::json::array({{{"type", "visit"}},
                                                     metric("pellory.marshwell", "GamePlay"),
                                                     {{"type", "play"}},
                                                     metric("ShowScene_1", "ShowScene"),
                                                     {{"type", "play"}}}));
    runtime::clock::Loop::instance().stage().removeChild(root_.get());
}

TEST_F(StatsManagerTest, RecordStatGoesWithTheFacade) {
    auto stats = make(R"(<swfTracking enabled="true"/>)");
    stats.reset();
    // With a living facade these three parameters throw, so the quiet call shows that the handler
    // went with it.
    EXPECT_NO_THROW(ActionManager::doAction("recordStat,a,b,c"));
    EXPECT_EQ(StatsManager::REFERENCE, nullptr);
}

} // namespace
} // namespace engine::test
