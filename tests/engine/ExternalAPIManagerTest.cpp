// The external interfaces: events with their arguments, answers asked in turn, links and
// calls of a hosting page, and the actions that reach them.
#include "tests/support/ServicesFixture.h"

#include "engine/core/ActionManager.h"
#include "runtime/core/Log.h"

namespace engine::test {
namespace {

using core::ActionManager;
using externalAPIs::EventArgument;
using runtime::core::Log;

// Runs an external API manager against two recording interfaces and checks what reaches them, what
// comes back, and which links, metrics and log lines result. Calls arrive either on the manager
// directly or as action text through `ActionManager`, and several tests compare the two ways.
// `SetUp` makes the manager but leaves the interfaces unattached and the statistics off; a test
// that needs them calls `addBoth` or `statsOn` first.
class ExternalAPIManagerTest : public ServicesFixture {
protected:
    void SetUp() override {
        // The base class goes first because `root_`, passed to the manager below, comes from it.
        ServicesFixture::SetUp();
        // The `award` element is the node that the event test later sends along with "awardBadge".
        core::DataXML::setSource(R"(<difGame><config><gameName name="marshwell"/>
            <swfTracking enabled="true" gameNumber="6102" id="guid"/></config>
            <badgesAchievements><award name="noMistakes"/></badgesAchievements></difGame>)");
        GameState::init(); // "setVar" for the action runs below
        manager_ = std::make_unique<ExternalAPIManager>(root_.get());
        first_ = std::make_shared<RecordingAPI>();
        second_ = std::make_shared<RecordingAPI>();
    }
    void TearDown() override {
        // Manager and statistics were both built on a bare pointer to `root_`, so they go before
        // the base class clears up.
        manager_.reset();
        stats_.reset();
        ServicesFixture::TearDown();
    }
    void addBoth() {
        // The order matters: events and questions go to `first_` before `second_`, and the tests
        // below count on it.
        manager_->addAPI(first_);
        manager_->addAPI(second_);
    }
    void statsOn() {
        stats_ = std::make_unique<StatsManager>(root_.get());
        // Creating the statistics manager isn't enough; until a session starts, link metrics are
        // dropped.
        stats_->startSession();
    }
    std::vector<nlohmann::json> metrics() {
        std::vector<nlohmann::json> out;
        // Entries of other types are left out, so that comparisons see the metrics alone and in
        // the order they were queued.
        for (auto& e : queuedStats())
            if (e["type"] == "metric") out.push_back(e);
        return out;
    }

    std::unique_ptr<ExternalAPIManager> manager_;
    std::unique_ptr<StatsManager> stats_;
    std::shared_ptr<RecordingAPI> first_, second_;
};

TEST_F(ExternalAPIManagerTest, CreationIsLoggedAndPublishesTheLatestManager) {
    EXPECT_TRUE(Log::contains("external api created"));
    EXPECT_EQ(ExternalAPIManager::REFERENCE, manager_.get());
    // The newest manager takes over the shared reference while the older one still exists.
    auto later = std::make_unique<ExternalAPIManager>(nullptr);
    EXPECT_EQ(ExternalAPIManager::REFERENCE, later.get());
    EXPECT_TRUE(manager_->APIList().empty());
}

TEST_F(ExternalAPIManagerTest, WithNoInterfacesTheAnswersAreLocal) {
    manager_->doAction("initGame", "");
    EXPECT_EQ(manager_->translateText("Play"), "Play");
    for (int i = 0; i < 100; ++i) {
        double r = manager_->random();
        // The range is half open: 0 may come up, 1 may not.
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
    }
}

TEST_F(ExternalAPIManagerTest, RandomNumbersAndTranslationsAreAskedInTurn) {
    addBoth();
    struct RandomCase {
        double first, second, expected;
    };
    // A negative number means "no answer" and passes the question on, so -1 then 0.25 gives 0.25.
    // Zero is a proper answer and ends the search.
    for (const RandomCase& c : {RandomCase{-1, 0.25, 0.25}, RandomCase{0, 0.25, 0}, RandomCase{0.5, 0.25, 0.5}}) {
        first_->randomAnswer = c.first;
        second_->randomAnswer = c.second;
        EXPECT_EQ(manager_->random(), c.expected) << c.first << " " << c.second;
    }
    struct TextCase {
        const char *first, *second, *expected;
    };
    // For texts the empty string means "no answer"; when both interfaces give it, the original
    // text comes back.
    for (const TextCase& c :
         {TextCase{"", "Spielen", "Spielen"}, TextCase{"Jouer", "Spielen", "Jouer"}, TextCase{"", "", "Play"}}) {
        first_->translation = c.first;
        second_->translation = c.second;
        EXPECT_EQ(manager_->translateText("Play"), c.expected);
    }
}

TEST_F(ExternalAPIManagerTest, EventsReachEveryInterfaceInListOrderWithTheirArguments) {
    addBoth();
    std::vector<std::string> order;
    first_->onEvent = [&](const std::string& n) { order.push_back("first " + n); };
    second_->onEvent = [&](const std::string& n) { order.push_back("second " + n); };
    GameState::set("gameName", "marshwell");
    pugi::xml_node award = core::DataXML::xml().child("difGame").child("badgesAchievements").child("award");

    struct Case {
        std::function<void()> send;
        std::string name;
        std::vector<EventArgument> args;
    };
    // A missing argument arrives as the text "undefined", an empty one as "". Hence "moreGames"
    // without a comma and "quitGame," with one differ. Action names work with a small or capital
    // first letter, and `{gameName}` is filled in before the event is sent.
    const std::vector<Case> cases = {
        {[&] { manager_->doAction("gameDoneLoading"); }, "gameDoneLoading", {"undefined"}},
        {[&] { manager_->doAction("initGame", ""); }, "initGame", {""}},
        {[&] { manager_->doAction("missedClick", "null"); }, "missedClick", {"null"}},
        {[&] { manager_->doAction("awardBadge", EventArgument::null(), {award}); },
         "awardBadge",
         {EventArgument::null(), award}},
        {[&] { ActionManager::doAction("externalAPICall,moreGames"); }, "moreGames", {"undefined"}},
        {[&] { ActionManager::doAction("externalAPICall,showAd,100,200"); }, "showAd", {"100", "200"}},
        {[&] { ActionManager::doAction("ExternalAPICall,openAppPurchasePage,{gameName}"); },
         "openAppPurchasePage",
         {"marshwell"}},
        {[&] { ActionManager::doAction("externalAPICall,quitGame,"); }, "quitGame", {""}},
    };
    for (const Case& c : cases) {
        first_->events.clear();
        second_->events.clear();
        order.clear();
        c.send();
        for (auto* api : {first_.get(), second_.get()}) {
            // An assertion and not an expectation, since the lines below index the first event and
            // would read past an empty list.
            ASSERT_EQ(api->events.size(), 1u) << c.name;
            EXPECT_EQ(api->events[0].name, c.name);
            EXPECT_EQ(api->events[0].args, c.args)
                << c.name << ": first argument " << api->events[0].args[0].describe();
        }
        EXPECT_EQ(order, (std::vector<std::string>{"first " + c.name, "second " + c.name}));
    }
    // null is no value, not the text "null".
    EXPECT_FALSE(EventArgument::null() == EventArgument("null"));
    // Comparison takes the type into account: the text "100" isn't the number 100.
    EXPECT_FALSE(EventArgument("100") == EventArgument(GameValue(100)));
}

TEST_F(ExternalAPIManagerTest, AnEventWithoutAName) {
    addBoth();
    // The missing name is reported as an error before any interface hears of the event.
    EXPECT_THROW(ActionManager::doAction("externalAPICall"), core::ActionError);
    EXPECT_TRUE(first_->events.empty());
}

TEST_F(ExternalAPIManagerTest, LinksOpenWithTheirPlaceholdersFilledAndRecordTheirMetric) {
    statsOn();
    GameState::set("gameName", "marshwell");
    // Called directly, the manager receives the placeholder unfilled and fills it only for
    // opening, so the metric still shows `{gameName}`. In the action run two lines down it is
    // filled before the manager gets the link, and the metric shows "marshwell".
    manager_->openURL("https://games.example/?g={gameName}");
    // The last argument becomes the first part of the metric; without it that part is "undefined".
    ActionManager::doAction("openURL,https://games.example/more,rightClickMenu");
    ActionManager::doAction("openURL,https://games.example/{gameName}");
    EXPECT_EQ(opener_->opened(),
              (std::vector<std::string>{"https://games.example/?g=marshwell", "https://games.example/more",
                                        "https://games.example/marshwell"}));
    // The metric keeps the link as the manager received it.
    EXPECT_EQ(metrics(), (std::vector<nlohmann::json>{metric("undefined", "https://games.example/?g={gameName}"),
                                                      metric("rightClickMenu", "https://games.example/more"),
                                                      metric("undefined", "https://games.example/marshwell")}));
}

TEST_F(ExternalAPIManagerTest, ARefusedLinkRecordsABlockedLinkAndNothingElse) {
    statsOn();
    GameState::set("host", "site.com");
    // Semicolons separate the actions of a run. Both links are refused for their scheme, and
    // `setVar` at the end proves that a refusal doesn't stop the run.
    ActionManager::doAction("openURL,file:///etc/passwd;openURL,javascript:alert(1);setVar,after,yes");
    EXPECT_TRUE(opener_->opened().empty());
    // A refused link is recorded under the host with a fixed text, and the link itself doesn't
    // appear in the metric.
    EXPECT_EQ(metrics(),
              (std::vector<nlohmann::json>{metric("site.com", "Blocked Links"), metric("site.com", "Blocked Links")}));
    EXPECT_EQ(GameState::getText("after"), "yes");
    opener_->refuseAll("no browser");
    manager_->openURL("https://games.example/");
    // A link that the opener turns down still adds one metric to the two above; the reason goes to
    // the log.
    EXPECT_EQ(metrics().size(), 3u);
    EXPECT_TRUE(Log::contains("openURL: https://games.example/ not opened: no browser"));
}

TEST_F(ExternalAPIManagerTest, LinkMetricsAreDroppedWhileStatisticsAreOff) {
    // No session is started here. The first link opens all the same, and neither it nor the
    // refused one leaves anything in the queue.
    stats_ = std::make_unique<StatsManager>(root_.get());
    ActionManager::doAction("openURL,https://games.example/;openURL,file:///x");
    EXPECT_EQ(opener_->opened().size(), 1u);
    EXPECT_TRUE(queuedStats().empty());
}

TEST_F(ExternalAPIManagerTest, HostingPageCallsAreLoggedAndTheActionRunGoesOn) {
    // The adjacent literals join into one run. Three arguments are the limit: "three" gets a log
    // line showing its call, "four" only a notice that it wasn't called, and the run goes on to
    // `setVar`.
    ActionManager::doAction("externalInterfaceCall,noArgs;ExternalInterfaceCall,three,a,b,c;"
                            "externalInterfaceCall,four,a,b,c,d;setVar,after,yes");
    EXPECT_TRUE(Log::contains("hosting page call noArgs() not made: no web page hosts the game"));
    EXPECT_TRUE(Log::contains("hosting page call three(\"a\", \"b\", \"c\") not made: no web page hosts the game"));
    for (auto& l : Log::lines()) EXPECT_FALSE(l.starts_with("hosting page call four")) << l;
    EXPECT_TRUE(Log::contains("externalInterfaceCall: four not called: more than 3 arguments"));
    EXPECT_EQ(GameState::getText("after"), "yes");
}

TEST_F(ExternalAPIManagerTest, TheActionsGoWithTheManager) {
    manager_.reset();
    // With the manager gone the action opens nothing, and it doesn't throw either.
    ActionManager::doAction("openURL,https://games.example/");
    EXPECT_TRUE(opener_->opened().empty());
    EXPECT_EQ(ExternalAPIManager::REFERENCE, nullptr);
}

} // namespace
} // namespace engine::test
