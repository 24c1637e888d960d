// The game host on the manual clock with the fixture game: the splash and its timing, the
// module's load into its own domain, the handshake on a later turn, placement per stage size,
// the commands and their log texts, store links, errors of and around the module, and the
// shutdown's order.
#include "tests/support/HostFixture.h"

#include "host/gamewrapper/GamePlacement.h"
#include "runtime/core/Domain.h"
#include "runtime/events/Event.h"
#include "tests/support/LoopbackServer.h"

#include <gmock/gmock.h>

#include <cmath>

namespace host::gamewrapper::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Drives a GameWrapper by hand: a test builds one with make(), starts it with loadGame(), and
// moves the loop's clock through splash, pause, module load and handshake. The wrapper's log lines
// gather in hostLog and the commands it passes on in signalled, both in order of arrival. After
// the handshake, gameAction makes the fixture game send commands to the wrapper, and fixtureLines
// tells what the game heard from it. Links the wrapper opens end in handler instead of leaving the
// test.
class GameWrapperTest : public HostFixture {
protected:
    // Makes a wrapper that has loaded nothing yet. Each call replaces handler, so a test must read
    // the links of one wrapper before it makes the next.
    std::unique_ptr<GameWrapper> make(std::vector<DirectLink> links = {}) {
        handler = std::make_shared<RecordingURLHandler>();
        // The area stays 1024 by 600 even when freshLoop has given the stage another size; the
        // placement tests live on that difference.
        auto w =
            std::make_unique<GameWrapper>(stage(), runtime::geom::Rect{0, 0, 1024, 600}, contextWith(handler, links));
        // Connected before a test can call loadGame, because the first log line is written during
        // that call.
        w->log = catchLog();
        w->signaler.add([this](const std::string& c) { signalled.push_back(c); });
        return w;
    }
    // Loads the fixture game and runs until its finished load.
    std::unique_ptr<GameWrapper> loaded(const std::string& module = MW_GAME_FIXTURE) {
        // Goes through the real splash and pause, so the clock has moved on and hostLog and
        // signalled already hold the handshake's entries when this returns.
        auto w = make();
        w->loadGame(module);
        // EXPECT and not ASSERT, since GoogleTest's ASSERT needs a function that returns nothing.
        // After a failed load the caller still gets the wrapper, without a proxy.
        EXPECT_TRUE(runUntil([&] { return w->hasApiProxy(); })) << "the game did not load";
        return w;
    }

    // Shared with the context that make() builds, so the test can look at the links after the
    // wrapper has opened them.
    std::shared_ptr<RecordingURLHandler> handler;
    // Commands by name only. The handshake adds plGameReady, so a test that wants an exact list
    // clears this first.
    std::vector<std::string> signalled;
};

TEST_F(GameWrapperTest, SplashShowsThreeSecondsFromItsLoadThenTheGameLoads100msLater) {
    auto w = make();
    w->loadGame(MW_GAME_FIXTURE);
    // Exactly one line: the lines about loading the game must not come before the splash is over.
    EXPECT_EQ(hostLog, (std::vector<std::string>{"0: Init Container."}));
    ASSERT_EQ(stage().numChildren(), 2u);
    EXPECT_EQ(stage().getChildAt(0), w->splashBg());
    EXPECT_EQ(stage().getChildAt(1), w->splash());
    // Opaque black: the top byte is full alpha, the other three are zero.
    EXPECT_EQ(w->splashBg()->bitmapData()->getPixel32(500, 300), 0xFF000000u);
    EXPECT_EQ(w->splash()->declaredWidth(), 0) << "the splash loads on a later turn";

    // Lets the waiting turn run without moving the clock, so the splash's three seconds count from
    // this point.
    loop().advance(0);
    ASSERT_EQ(w->splash()->declaredWidth(), 480);
    ASSERT_EQ(w->splash()->declaredHeight(), 200);
    EXPECT_DOUBLE_EQ(w->splash()->x(), 512 - 240);
    // Centred across, at 512 - 240 = 272, but not down: 200 / 1.8 is about 111.1, which puts the
    // top near 188.9, some 11 pixels above the exact middle at 200.
    EXPECT_DOUBLE_EQ(w->splash()->y(), 300 - 200 / 1.8);
    // Its frames play at their declared rate.
    size_t frame = w->splash()->currentFrame();
    // Long enough for at least one frame change; these 200 ms are part of the splash's time and
    // are taken off again below.
    loop().advance(200);
    EXPECT_NE(w->splash()->currentFrame(), frame);

    // 200 ms are gone already, so this step ends at 2999 ms and the next one at exactly 3000.
    loop().advance(GameWrapper::SPLASH_DURATION - 200 - 1);
    EXPECT_TRUE(w->splash()) << "removed before 3000 ms";
    loop().advance(1);
    EXPECT_FALSE(w->splash());
    EXPECT_FALSE(w->splashBg());
    // The splash and its background go together, and the stage stays empty for the pause before
    // the game.
    EXPECT_EQ(stage().numChildren(), 0u);
    loop().advance(GameWrapper::GAME_LOAD_DELAY - 1);
    EXPECT_FALSE(w->gameLoader()) << "loaded before the 100 ms";
    loop().advance(1);
    ASSERT_TRUE(w->gameLoader());
    EXPECT_TRUE(hostLogged("0: Load game..."));
    EXPECT_TRUE(hostLogged(std::string("0: begin loading '") + MW_GAME_FIXTURE + "'"));
    // The loader is on hand but hidden; it becomes visible only after the handshake.
    EXPECT_FALSE(w->gameLoader()->visible());
}

TEST_F(GameWrapperTest, FinishedLoadComesAfterTheModulesArrivalAndRunsTheHandshake) {
    auto w = make();
    w->loadGame(MW_GAME_FIXTURE);
    // The splash, the pause, and the load's own turn: the module has arrived, no frame since.
    loop().advance(GameWrapper::SPLASH_DURATION + GameWrapper::GAME_LOAD_DELAY);
    ASSERT_TRUE(w->gameLoader() && w->gameLoader()->content());
    // The module is on the stage, hidden and bottom-most, in a domain of its own; no handshake yet.
    EXPECT_EQ(stage().getChildAt(0), w->gameLoader());
    // The separate domain is what lets the shutdown end the module's things without touching the
    // host's.
    EXPECT_NE(w->gameLoader()->content()->domain(), runtime::core::HOST_DOMAIN);
    EXPECT_FALSE(w->hasApiProxy());
    EXPECT_TRUE(fixtureLines().empty());
    ASSERT_TRUE(runUntil([&] { return w->hasApiProxy(); }));
    // A superset check, because order and further lines are not the point here; the splash and
    // load lines are in the same log.
    EXPECT_THAT(hostLog, ::testing::IsSupersetOf({"0: Game Loaded successfully.", "0: GameAPIEvent:plGameReady",
                                                  "0: Game API Ready:pellory.fixture"}));
    // The whole list: during the handshake the game hears this one call and nothing else.
    EXPECT_EQ(fixtureLines(), (std::vector<std::string>{"containerReady"}));
    EXPECT_EQ(stage().frameRate(), 25) << "the module's own rate";
    EXPECT_TRUE(w->gameLoader()->visible());
    EXPECT_EQ(w->gameId(), "pellory.fixture");
    // plGameReady came inside the handshake: its colour is the game area's background.
    EXPECT_EQ(w->stageBgColor(), 0xFF0000u);
    stage().render();
    EXPECT_EQ(stage().surface() ? 0 : 1, 0);
    // Draws the stage into a bitmap of the test's own, so that the pixel shows what the stage
    // really composes and not just the stored colour.
    runtime::bitmap::BitmapData shot(1024, 600);
    shot.draw(stage());
    EXPECT_EQ(shot.getPixel32(10, 10), 0xFFFF0000u);
    // A later one changes only the stored colour.
    gameAction(*w, "send plGameReady 255");
    EXPECT_EQ(w->stageBgColor(), 255u);
    shot.draw(stage());
    // Still red. The new value 255 is 0x0000FF, a blue, so a background drawn again from the
    // stored colour would show here.
    EXPECT_EQ(shot.getPixel32(10, 10), 0xFFFF0000u);
    // Two ready commands give two GamePlay metrics, but the play itself is counted once, as the
    // loop below checks.
    EXPECT_EQ(queuedMetrics("pellory.fixture", "GamePlay"), 2u);
    size_t plays = 0;
    // Entries of other types add 0, and the default "" keeps an entry without a type from
    // throwing.
    for (const auto& e : runtime::net::AnalyticsClient::instance().queued()) plays += e.value("type", "") == "play";
    EXPECT_EQ(plays, 1u);
    EXPECT_THAT(signalled, ElementsAre("plGameReady", "plGameReady"));
}

// A stage size, whether the game goes full screen on it, and where the game's loader must then
// stand.
struct PlacementCase {
    int width, height;
    bool fullScreen;
    double x, y;
};
// GoogleTest finds this by its name and argument when it prints a case; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

// Joins the wrapper's fixture with a parameter, so each stage size gets a fixture object, and with
// it a loop and stage, of its own.
class GamePlacementTest : public GameWrapperTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(GamePlacementTest, StageSizeDecidesBetweenUnscaledAndFullScreen) {
    const PlacementCase& c = GetParam();
    // The decision is checked alone first, so a failure here is told apart from one in how the
    // wrapper applies it.
    EXPECT_EQ(GamePlacement::decide(c.width, c.height), (GamePlacement{c.fullScreen, c.x, c.y}));
    // Must come before loaded(), because a wrapper is tied to the stage it was made with.
    freshLoop(c.width, c.height);
    std::vector<bool> fullScreenAsked;
    stage().setFullScreenHandler([&](bool want) {
        fullScreenAsked.push_back(want);
        return true;
    });
    auto w = loaded();
    EXPECT_DOUBLE_EQ(w->gameLoader()->x(), c.x);
    EXPECT_DOUBLE_EQ(w->gameLoader()->y(), c.y);
    // The loader is not scaled in either case. On a larger stage the enlarging is left to the
    // stage, through its source rectangle of 1024 by 600.
    EXPECT_DOUBLE_EQ(w->gameLoader()->scaleX(), 1);
    if (c.fullScreen) {
        EXPECT_THAT(fullScreenAsked, ElementsAre(true));
        ASSERT_TRUE(stage().fullScreenSourceRect());
        EXPECT_EQ(stage().fullScreenSourceRect()->width, 1024);
        EXPECT_EQ(stage().fullScreenSourceRect()->height, 600);
    } else {
        // An unscaled game must not ask for full screen at all, not even to switch it off.
        EXPECT_TRUE(fullScreenAsked.empty());
    }
}

// A height of 580 or 581 keeps the game unscaled and centres it: (580 - 600) / 2 = -10 and (581 -
// 600) / 2 = -9.5, so the top and bottom edges are cut. One row more than 600, or a width other
// than 1024, goes to full screen at 0, 0.
INSTANTIATE_TEST_SUITE_P(Stages, GamePlacementTest,
                         ::testing::Values(PlacementCase{1024, 600, false, 0, 0},
                                           PlacementCase{1024, 580, false, 0, -10},
                                           PlacementCase{1024, 581, false, 0, -9.5},
                                           PlacementCase{1024, 601, true, 0, 0}, PlacementCase{1000, 600, true, 0, 0},
                                           PlacementCase{1024, 768, true, 0, 0}, PlacementCase{1280, 800, true, 0, 0}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and no two alike; 1024x600 fits, and no size occurs twice.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(GameWrapperTest, AdvertisementsAreAskedForAtTheGamesPointOnTheStage) {
    // This height puts the game at y = -9.5, so the sums below also show how halves are rounded.
    freshLoop(1024, 581);
    auto w = loaded();
    gameAction(*w, "send plShowAd 100 50");
    EXPECT_TRUE(hostLogged("0: Loading Ad InGameAd"));
    ASSERT_TRUE(w->inGameAd() && w->inGameAd()->adLoader());
    EXPECT_EQ(w->inGameAd()->gameId(), "pellory.fixture");
    // Held by the test, so that the first ad can still be asked for its parent after the second
    // has replaced it.
    auto first = w->inGameAd()->adLoader();
    EXPECT_DOUBLE_EQ(first->x(), 100);
    // 50 - 9.5 = 40.5, which goes up to 41.
    EXPECT_DOUBLE_EQ(first->y(), 41);
    EXPECT_EQ(stage().getChildAt(stage().numChildren() - 1), first) << "the ad is not on top";
    // NaN (or anything that is no number) counts as 0: the ad goes to the game area's offset.
    // The one shown before goes first.
    gameAction(*w, "send plShowAd NaN -");
    EXPECT_FALSE(first->parent());
    EXPECT_DOUBLE_EQ(w->inGameAd()->adLoader()->x(), 0);
    // 0 - 9.5 = -9.5 becomes -9: halves go up towards positive, not away from zero, which would
    // give -10.
    EXPECT_DOUBLE_EQ(w->inGameAd()->adLoader()->y(), -9);
    gameAction(*w, "send plRemoveAd");
    gameAction(*w, "send plShowNextAd");
    EXPECT_THAT(signalled, ::testing::IsSupersetOf({"plShowAd", "plRemoveAd", "plShowNextAd"}));
}

TEST_F(GameWrapperTest, EveryCommandIsLoggedAndPassedOnAndStatsAreWrittenToTheLog) {
    auto w = loaded();
    // Takes away the lines of the load and handshake, so the exact lists below hold only what
    // follows.
    hostLog.clear();
    signalled.clear();
    // The value is cut, not rounded: 850.7 is logged as 850. In the two stats after it, 0 and a
    // missing flag both count as false, and NaN counts as 0.
    gameAction(*w, "send plReceiveStat HighScore 850.7 true max");
    gameAction(*w, "send plReceiveStat Level -3 0 min");
    gameAction(*w, "send plReceiveStat Odd NaN - replace");
    gameAction(*w, "send plRequestPauseGame");
    gameAction(*w, "send plRequestResumeGame");
    // A command the wrapper has no handling for is still logged and signalled, so listeners can
    // learn of it.
    gameAction(*w, "send plSomethingNew 1");
    EXPECT_EQ(hostLog, (std::vector<std::string>{
                           "0: GameAPIEvent:plReceiveStat",
                           "0: Stat Received, Name:HighScore value:850 showLeaderBoard:true statType:max",
                           "0: GameAPIEvent:plReceiveStat",
                           "0: Stat Received, Name:Level value:-3 showLeaderBoard:false statType:min",
                           "0: GameAPIEvent:plReceiveStat",
                           "0: Stat Received, Name:Odd value:0 showLeaderBoard:false statType:replace",
                           "0: GameAPIEvent:plRequestPauseGame",
                           "0: GameAPIEvent:plRequestResumeGame",
                           "0: GameAPIEvent:plSomethingNew",
                       }));
    EXPECT_THAT(signalled, ElementsAre("plReceiveStat", "plReceiveStat", "plReceiveStat", "plRequestPauseGame",
                                       "plRequestResumeGame", "plSomethingNew"));
}

TEST_F(GameWrapperTest, PurchasePageOpensTheFirstDirectLinkOfThePackageAndCountsIt) {
    runtime::testing::LoopbackServer server;
    // Set before the visit starts, so that the batches of this test go to the local server.
    runtime::net::AnalyticsClient::useServiceUrlForTests(server.url("/collect"));
    runtime::net::AnalyticsClient::instance().startVisit(6102, "0000000000000000", "testkey", "https://test.example/");
    // The package com.pellory.other is listed twice with different links; only the first may be
    // opened.
    auto w = make({{"com.pellory.other", "https://store.example/first"},
                   {"com.pellory.other", "https://store.example/second"},
                   {"com.pellory.third", "nookdetails://2940000000003"}});
    w->loadGame(MW_GAME_FIXTURE);
    ASSERT_TRUE(runUntil([&] { return w->hasApiProxy(); }));
    gameAction(*w, "send openAppPurchasePage com.pellory.other");
    gameAction(*w, "send openAppPurchasePage com.pellory.third");
    ASSERT_EQ(handler->handled.size(), 2u);
    EXPECT_EQ(handler->handled[0], (ParsedURL{"https", "store.example/first"}));
    EXPECT_EQ(handler->handled[1], (ParsedURL{"nookdetails", "2940000000003"}));
    // No entry has this package name, so the wrapper logs the name it was given and opens nothing;
    // the count of handled links stays at 2.
    gameAction(*w, "send openAppPurchasePage undefined");
    EXPECT_TRUE(hostLogged("0: Unable to determine link URL when trying to open app purchase page for: undefined"));
    EXPECT_EQ(handler->handled.size(), 2u);
    // Each opened link was counted and flushed at once.
    ASSERT_TRUE(runtime::testing::turnUntil([] { return !runtime::net::AnalyticsClient::instance().sending(); }));
    std::string bodies;
    // Joined, because the two metrics may arrive in one batch or in several.
    for (const auto& r : server.received()) bodies += r.body;
    EXPECT_THAT(bodies, HasSubstr(R"({"group":"OpenAppPurchasePage","name":"com.pellory.other","type":"metric"})"));
    EXPECT_THAT(bodies, HasSubstr(R"({"group":"OpenAppPurchasePage","name":"com.pellory.third","type":"metric"})"));
}

TEST_F(GameWrapperTest, NotificationsReachTheGameOnlyWhileItIsLoaded) {
    auto w = make();
    w->notifyGame("plwGamePausing");
    w->loadGame(MW_GAME_FIXTURE);
    // Stops after the module has arrived but before its handshake, the gap in which the next
    // notification is sent.
    loop().advance(GameWrapper::SPLASH_DURATION + GameWrapper::GAME_LOAD_DELAY);
    ASSERT_TRUE(w->gameLoader() && w->gameLoader()->content());
    // The content exists already, but there is no proxy to carry the message. It is dropped, not
    // kept for later.
    w->notifyGame("plwGamePausing");
    ASSERT_TRUE(runUntil([&] { return w->hasApiProxy(); }));
    w->notifyGame("plwGameResumed");
    w->shutdownGame();
    w->notifyGame("plwGamePausing");
    // Of the four notifications sent by the test only the one between handshake and shutdown is
    // here; plwGameQuitting comes from the shutdown itself.
    EXPECT_EQ(fixtureLines(), (std::vector<std::string>{"containerReady", "message plwGameResumed/0",
                                                        "message plwGameQuitting/0", "dispose"}));
}

TEST_F(GameWrapperTest, ErrorsInsideTheModuleAreLoggedAndTheHostGoesOn) {
    auto w = loaded();
    hostLog.clear();
    // The fixture's error comes from a timer, so nothing is logged until the clock moves on the
    // next line.
    gameAction(*w, "throw");
    loop().advance(1);
    ASSERT_EQ(hostLog.size(), 2u);
    EXPECT_EQ(hostLog[0], "2: [GAME MODULE ERROR] id=0,error=fixture: a timer broke/raw=[UncaughtErrorEvent "
                          "type=\"uncaughtError\" where=\"timer\"]");
    EXPECT_EQ(hostLog[1], "2: --->stack:(none; the error ended the module's timer event)");
    // A failure of an entry point the host calls is the module's error too.
    hostLog.clear();
    // Here the error comes out of the host's own call into the game, and must be logged and not
    // reach this test.
    w->notifyGame("fail");
    EXPECT_THAT(hostLog, ElementsAre(HasSubstr("2: [GAME MODULE ERROR] id=0,error=fixture: the message broke"),
                                     HasSubstr("--->stack:")));
    // The game is still connected after both errors and hears the next message as usual.
    w->notifyGame("plwGamePausing");
    EXPECT_EQ(fixtureLines().back(), "message plwGamePausing/0");
}

TEST_F(GameWrapperTest, ModuleThatCannotBeLoadedLeavesAnEmptyScreenAndTheReason) {
    struct Case {
        std::string file, reason;
    };
    // One file that does not exist and one that exists but is no module, so both the reading and
    // the checking of the file are covered.
    for (const Case& c :
         {Case{"/nonexistent/libgame.so", "cannot read module file /nonexistent/libgame.so: No such file"},
          Case{std::string(MW_TEST_FIXTURES) + "/not-a-module.txt", "file too short"}}) {
        hostLog.clear();
        auto w = make();
        w->loadGame(c.file);
        // Waits for the end of the load and not for a proxy, which would never come here.
        ASSERT_TRUE(runUntil([&] { return w->gameLoader() && !w->gameLoader()->loading(); }));
        ASSERT_FALSE(hostLog.empty());
        EXPECT_THAT(hostLog.back(), HasSubstr("2: [ERROR] could not load game:")) << c.file;
        EXPECT_THAT(hostLog.back(), HasSubstr(c.reason));
        EXPECT_FALSE(w->hasApiProxy());
        // A shutdown after a failed load must work too, though there is no game to notify.
        w->shutdownGame();
    }
}

TEST_F(GameWrapperTest, ModuleWithoutTheInterfaceClassStaysHiddenWithoutHandshakeOrPlay) {
    auto w = make();
    w->loadGame(MW_GAME_FIXTURE_NOAPI);
    ASSERT_TRUE(runUntil([&] { return hostLogged("0: Game Loaded successfully."); }));
    // Gives a late handshake half a second to happen before the test says that there was none.
    loop().advance(500);
    EXPECT_FALSE(w->hasApiProxy());
    EXPECT_FALSE(w->gameLoader()->visible());
    EXPECT_THAT(hostLog.back(), HasSubstr("2: [ERROR] the game has no usable class com.pellory.plgameapi.PLGameAPI"));
    // A module that loads but cannot take part in the handshake must not count as a played game.
    for (const auto& e : runtime::net::AnalyticsClient::instance().queued()) EXPECT_NE(e.value("type", ""), "play");
}

TEST_F(GameWrapperTest, MissingSplashIsLoggedAndTheGameStillLoads) {
    auto w = make();
    // Must be set before loadGame, which starts the splash.
    w->setSplashFile("/nonexistent/plSplashAnim.dat");
    w->loadGame(MW_GAME_FIXTURE);
    ASSERT_TRUE(runUntil([&] { return w->hasApiProxy(); }, 1000));
    // The second line, straight after the one of loadGame itself: a missing splash is reported but
    // does not stop the sequence.
    EXPECT_THAT(hostLog[1], HasSubstr("2: [ERROR] could not load splash:cannot read /nonexistent/plSplashAnim.dat"));
}

TEST_F(GameWrapperTest, ShutdownNotifiesDisposesUnloadsAndEmptiesTheStage) {
    auto w = loaded();
    gameAction(*w, "leave");
    stage().addChild(std::make_shared<runtime::display::Sprite>()); // something of the host's, shown on top
    // Read before the shutdown, because the loader that leads to it is gone afterwards.
    auto domain = w->gameLoader()->module()->domain();
    hostLog.clear();
    w->shutdownGame();
    EXPECT_EQ(hostLog.front(), "0: shutting down game");
    // The game is told first and disposed of second; both need its code, so they come before the
    // unload.
    EXPECT_EQ(fixtureLines(), (std::vector<std::string>{"containerReady", "message plwGameQuitting/0", "dispose"}));
    EXPECT_FALSE(runtime::core::Domain::isAlive(domain));
    // The host's sprite is gone as well: the shutdown empties the whole stage and not only what
    // the module put there.
    EXPECT_EQ(stage().numChildren(), 0u);
    EXPECT_FALSE(w->gameLoader());
    EXPECT_FALSE(w->hasApiProxy());
    EXPECT_EQ(w->gameURL(), "");
    // The module's code is let go on a later turn, so one turn must run before nothing is pending.
    loop().advance(0);
    EXPECT_EQ(runtime::module::ModuleLoader::pendingReleases(), 0u);
    // Once more: nothing.
    hostLog.clear();
    w->shutdownGame();
    EXPECT_TRUE(hostLog.empty());
}

TEST_F(GameWrapperTest, ShutdownTakesTheShownAdvertisementAwayWithTheGame) {
    // Built by hand because make() takes only direct links and cannot set the packaged ad's
    // address.
    AppContext c = contextWith(std::make_shared<RecordingURLHandler>());
    c.localAdURL = std::string("file://") + MW_OUT_DIR + "/libhousead.so";
    GameWrapper w(stage(), runtime::geom::Rect{0, 0, 1024, 600}, c);
    w.log = catchLog();
    w.loadGame(MW_GAME_FIXTURE);
    ASSERT_TRUE(runUntil([&] { return w.hasApiProxy(); }));
    gameAction(w, "send plShowAd 10 20");
    // The ad has a module and a domain of its own only once it has loaded, so the test waits until
    // it is shown.
    ASSERT_TRUE(runUntil([&] { return w.inGameAd()->adLoader() && w.inGameAd()->adLoader()->visible(); }));
    auto adDomain = w.inGameAd()->adLoader()->module()->domain();
    w.shutdownGame();
    EXPECT_TRUE(hostLogged("0: shutting down ad"));
    EXPECT_FALSE(runtime::core::Domain::isAlive(adDomain));
    EXPECT_FALSE(w.inGameAd()->adLoader());
    EXPECT_EQ(stage().numChildren(), 0u);
}

TEST_F(GameWrapperTest, ShutdownDuringTheSplashDoesNothing) {
    auto w = make();
    w->loadGame(MW_GAME_FIXTURE);
    loop().advance(100);
    // There is no game to end yet. The call is ignored whole: it neither logs nor stops the
    // splash.
    w->shutdownGame();
    EXPECT_FALSE(hostLogged("0: shutting down game"));
    EXPECT_TRUE(w->splash());
}

// A text and its two expected parts. No protocol at all (nullopt) differs from an empty one, which
// means that the separator was there with nothing before it.
struct UrlCase {
    const char* text;
    std::optional<std::string> protocol;
    const char* rest;
};

TEST(ParseURLTest, SplitsAtTheFirstSchemeSeparator) {
    // The second text holds the separator twice; only the first one splits, and the one in the
    // query stays in the rest. The last text is the separator alone and gives two empty parts.
    for (const UrlCase& c :
         {UrlCase{"nookdetails://2940000000001", "nookdetails", "2940000000001"},
          UrlCase{"https://a.example/x?next=http://b.example/", "https", "a.example/x?next=http://b.example/"},
          UrlCase{"no separator here", std::nullopt, "no separator here"}, UrlCase{"://", "", ""}}) {
        ParsedURL p = GameWrapper::parseURL(c.text);
        EXPECT_EQ(p.protocol, c.protocol) << c.text;
        EXPECT_EQ(p.rest, c.rest) << c.text;
        // Joining gives the text back only where a separator was found, so the text without one is
        // left out.
        if (c.protocol) {
            EXPECT_EQ(p.joined(), c.text);
        }
    }
}

} // namespace
} // namespace host::gamewrapper::test
