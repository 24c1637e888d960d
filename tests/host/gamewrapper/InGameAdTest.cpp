// The ad host on the manual clock: the remote advertisement module fetched signed over https
// from a real server on 127.0.0.1 (a throw-away authority, a key pair made by the test), the
// packaged house advertisement when the remote one cannot be had, removal while loading, the
// messages both ways, the metrics, the log texts, the module's errors, and everything of a
// removed module ending with it.
#include "tests/support/HostFixture.h"

#include "host/ads/AdAPIProtocol.h"
#include "host/gamewrapper/InGameAd.h"
#include "runtime/clock/Timer.h"
#include "runtime/module/ModuleFetch.h"
#include "runtime/net/ServiceSettings.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSigningKey.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace host::gamewrapper::test {
namespace {

using runtime::testing::LoopbackServer;
using runtime::testing::TestCertificates;
using runtime::testing::TestSigningKey;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Given to each InGameAd made here. It comes back in the names of the metrics, such as
// adView.pellory.fixture, and in the lines the ad modules log.
constexpr const char* GAME_ID = "pellory.fixture";
// Logged by the fixture advertisement when its code runs, so its absence from the log proves that
// a refused module was never executed.
constexpr const char* FIXTURE_CODE_RAN = "ad fixture: its code runs";

// Reads in binary, since the signature covers the exact bytes. A file that cannot be opened gives
// an empty string and no failure.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// The packaged advertisement that make() uses unless told otherwise, and the one shown() compares
// with.
const std::string HOUSE_AD = std::string(MW_OUT_DIR) + "/libhousead.so";

// Runs an InGameAd against two local servers: one serves the remote module over https, the other
// takes the metrics. A test first sets the server's answer with serve() or serveSigned(), then
// makes the ad, starts it with loadAndShowAd() and turns clock and network with settle() until the
// load has ended. The outcome is read from the ad's loader, from hostLog, from the lines the ad
// module logs itself, and from the counted metrics.
class InGameAdTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        certs = TestCertificates::get();
        ASSERT_TRUE(certs);
        runtime::net::ServiceSettings settings;
        // The test server's certificate comes from this throw-away authority. If the client did
        // not know it, every https load would fail and every case would fall back to the packaged
        // ad.
        settings.caFile = certs->authorityFile();
        runtime::net::ServiceSettings::useForTests(settings);
        server = std::make_unique<LoopbackServer>(certs);
        handler = std::make_shared<RecordingURLHandler>();
        countMetricsFromNowOn();
    }
    void TearDown() override {
        // The ad goes first, as it may still have a load running against the server; the base
        // fixture with the stage goes last.
        ad.reset();
        server.reset();
        analytics.reset();
        HostFixture::TearDown();
    }

    // Serves the module file `path` as the remote advertisement, signed by the test's key.
    void serveSigned(const std::string& path) { serve(fileBytes(path), true); }
    // Sets the body the server answers with and, if asked, its signature. With `signedBytes` the
    // signature is made over those bytes and not over the body, which is how a module changed
    // after signing is played.
    void serve(const std::string& bytes, bool signedByTheKey, const std::string& signedBytes = "") {
        server->answerWith(200, bytes);
        if (signedByTheKey)
            server->answerWithHeader("X-Module-Signature", key.sign(signedBytes.empty() ? bytes : signedBytes));
    }

    // An advertisement whose remote module is `remote` (default: the test server's) under the
    // test's key (`withKey`), with the packaged house advertisement beside it.
    std::unique_ptr<InGameAd> make(std::string remote = "", bool withKey = true, std::string local = HOUSE_AD) {
        AppContext c = contextWith(handler);
        // An empty `remote` stands for the test server, so the server must exist, and be the
        // current one, before make() is called.
        c.inGameAdURL = remote.empty() ? server->url("/selector/ads/GameAdsOcean.so") : remote;
        // An empty key stands for a build in which none is configured.
        c.inGameAdPublicKey = withKey ? key.publicKey() : "";
        c.localAdURL = "file://" + local;
        auto a = std::make_unique<InGameAd>(stage(), c, GAME_ID);
        a->log = catchLog();
        return a;
    }
    // Moves the clock and the network on until the load has ended one way or the other.
    bool settle(InGameAd& a) {
        // Each round turns the network and then plays one frame, because a load needs both. A
        // loader that has been taken away also counts as ended, so callers check for it where that
        // can happen.
        return runtime::testing::turnUntil([&] {
            loop().nextFrame();
            return !a.adLoader() || !a.adLoader()->loading();
        });
    }
    // Which module the advertisement shows: "remote", "packaged", or "none".
    std::string shown(const InGameAd& a) const {
        if (!a.adLoader() || !a.adLoader()->module()) return "none";
        // The module's address holds the resolved path, so the expected one is resolved too. Any
        // other module counts as "remote", even a packaged one, so this is of use only in tests
        // that package HOUSE_AD.
        return a.adLoader()->module()->url() == "file://" + std::filesystem::canonical(HOUSE_AD).string() ? "packaged"
                                                                                                          : "remote";
    }
    // The advertisement fixture's own lines in the debug log, without their "ad fixture: ".
    static std::vector<std::string> adFixtureLines() { return logLinesAfter("ad fixture: "); }
    // Needs a loaded module, so it may be called only after settle().
    static void adAction(InGameAd& a, const std::string& text) { moduleAction(a.adLoader()->module(), text); }
    // The remote fixture advertisement, shown once its load has ended.
    void showRemoteFixture() {
        serveSigned(MW_AD_FIXTURE);
        ad = make();
        ad->loadAndShowAd(0, 0);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(settle(*ad));
    }
    // A fresh analytics client whose batches go to a server of the test's.
    void countMetricsFromNowOn() {
        // Called again for each case of the tests with tables, so that the counts of one case do
        // not run on into the next. The new server comes first, since the client is given its
        // address.
        analytics = std::make_unique<LoopbackServer>();
        runtime::net::AnalyticsClient::reset();
        runtime::net::AnalyticsClient::useServiceUrlForTests(analytics->url("/collect"));
        runtime::net::AnalyticsClient::instance().startVisit(6102, "0000000000000000", "testkey",
                                                             "https://test.example/");
    }
    // The metrics of group "adViews" named `name` sent or queued so far.
    size_t sentMetrics(const std::string& name) {
        // Waits for a batch on its way to arrive, so that no metric is caught between the queue
        // and the server when both are counted.
        EXPECT_TRUE(runtime::testing::turnUntil([] { return !runtime::net::AnalyticsClient::instance().sending(); }));
        const std::string wanted = R"({"group":"adViews","name":")" + name + R"(","type":"metric"})";
        size_t n = queuedMetrics(name, "adViews");
        // One body can hold the metric more than once, so the search goes on behind each hit.
        for (const auto& r : analytics->received())
            for (size_t at = r.body.find(wanted); at != std::string::npos; at = r.body.find(wanted, at + 1)) n++;
        return n;
    }
    // The number of times an ad reported a view for this game, whichever module it came from.
    size_t views() { return sentMetrics(std::string("adView.") + GAME_ID); }

    // Belongs to TestCertificates, not to the fixture, and is not deleted here.
    const TestCertificates* certs = nullptr;
    TestSigningKey key;
    // The first is made with the certificates and speaks https; the second is made without them.
    std::unique_ptr<LoopbackServer> server, analytics;
    std::shared_ptr<RecordingURLHandler> handler;
    std::unique_ptr<InGameAd> ad;
};

TEST_F(InGameAdTest, UnreachableRemoteLogsOnceAndShowsThePackagedAdAtTheSamePoint) {
    // Nothing listens on this port, so the connection fails without the test having to wait for a
    // time limit.
    ad = make("https://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/GameAds.so");
    ad->loadAndShowAd(278, 540);
    // The loader takes its place on the stage at once, hidden, before anything has arrived.
    ASSERT_EQ(stage().numChildren(), 1u);
    EXPECT_EQ(stage().getChildAt(0), ad->adLoader());
    EXPECT_FALSE(ad->adLoader()->visible()) << "shown before it loaded";
    ASSERT_TRUE(settle(*ad));
    EXPECT_EQ(shown(*ad), "packaged");
    // The exact count shows that the failed remote load is reported once and that the fallback
    // adds only its own success line.
    ASSERT_EQ(hostLog.size(), 3u) << ::testing::PrintToString(hostLog);
    EXPECT_EQ(hostLog[0], "0: Loading Ad InGameAd");
    EXPECT_THAT(hostLog[1], HasSubstr("0: [ERROR] could not load ad from server. We will load local version.:cannot "
                                      "download module https://127.0.0.1:"));
    EXPECT_EQ(hostLog[2], "0: Ad Loaded successfully.");
    // Turned off by the fallback: from then on the ad is loading, or showing, the packaged module.
    EXPECT_FALSE(ad->loadFromServer());
    EXPECT_TRUE(ad->adLoader()->visible());
    EXPECT_DOUBLE_EQ(ad->adLoader()->x(), 278);
    EXPECT_DOUBLE_EQ(ad->adLoader()->y(), 540);
    EXPECT_DOUBLE_EQ(ad->adLoader()->scaleX(), 1);
    EXPECT_EQ(ad->adLoader()->content()->name(), "house ad");
    // The house ad heard its game id and wrote its view line.
    EXPECT_TRUE(runtime::core::Log::contains(std::string("house ad: gameView.") + GAME_ID));
    EXPECT_EQ(views(), 1u);
}

TEST_F(InGameAdTest, EachRemoteOutcomeLeadsToTheModuleItShould) {
    const std::string fixture = fileBytes(MW_AD_FIXTURE);
    std::string tampered = fixture;
    // A byte of the module's code changed after it was signed.
    tampered[tampered.size() / 3] ^= 0x40;
    // One answer of the remote server and what must come of it. `prepare` runs inside the loop,
    // after the server has been replaced, and acts on the new one.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool withKey;
        const char* shown;
        const char* reason; // of the remote failure, when there is one
    };
    for (const Case& c : {
             Case{"good", [&] { serveSigned(MW_AD_FIXTURE); }, true, "remote", nullptr},
             Case{"tampered", [&] { serve(tampered, true, fixture); }, true, "packaged",
                  "its signature does not match"},
             Case{"unsigned", [&] { serve(fixture, false); }, true, "packaged",
                  "without a signature (X-Module-Signature)"},
             Case{"wrong table version", [&] { serveSigned(MW_AD_FIXTURE_TABLE1); }, true, "packaged",
                  "has a class table of version 1"},
             Case{"no key configured", [&] { serveSigned(MW_AD_FIXTURE); }, false, "packaged",
                  "no public key is configured"},
             Case{"not found", [&] { server->answerWith(404, "gone"); }, true, "packaged", "the server answered 404"},
             Case{"too slow",
                  [&] {
                      serveSigned(MW_AD_FIXTURE);
                      // The answer is held back and the time limit set to 300 on the next line, so
                      // the load ends by the limit and not by an answer.
                      server->hold();
                      runtime::module::ModuleFetch::useTotalTimeoutForTests(300);
                  },
                  true, "packaged", "cannot download module"},
         }) {
        runtime::core::Log::clear();
        hostLog.clear();
        countMetricsFromNowOn();
        // Before prepare() and make(): the first sets this server's answer, the second takes its
        // address.
        server = std::make_unique<LoopbackServer>(certs);
        c.prepare();
        ad = make("", c.withKey);
        ad->loadAndShowAd(10, 20);
        ASSERT_TRUE(settle(*ad)) << c.what;
        EXPECT_EQ(shown(*ad), c.shown) << c.what;
        EXPECT_TRUE(ad->adLoader()->visible()) << c.what;
        // One view in every case: the fallback must neither lose the view nor count it twice.
        EXPECT_EQ(views(), 1u) << c.what;
        // Only the good case has no reason; there the fixture itself was loaded and its own lines
        // can be checked.
        if (c.reason) {
            ASSERT_GE(hostLog.size(), 2u) << c.what;
            EXPECT_THAT(hostLog[1], HasSubstr("0: [ERROR] could not load ad from server. We will load local version.:"))
                << c.what;
            EXPECT_THAT(hostLog[1], HasSubstr(c.reason)) << c.what;
        } else {
            // The order matters: the callback is in place before the game id is set, so what the
            // module sends in answer to the id is heard.
            EXPECT_EQ(adFixtureLines(), (std::vector<std::string>{"its code runs", "callback assigned",
                                                                  std::string("setGameId ") + GAME_ID,
                                                                  std::string("log gameView.") + GAME_ID}));
        }
        if (std::string(c.what) == "tampered") {
            // It is not enough that the packaged ad is shown in the end; the changed module must
            // be refused before any of its code runs.
            EXPECT_FALSE(runtime::core::Log::contains(FIXTURE_CODE_RAN)) << "code of the tampered module ran";
        }
        if (std::string(c.what) == "no key configured") {
            // Without a key no answer could be accepted, so the request is not even made.
            EXPECT_EQ(server->count(), 0u) << "fetched without a key";
        }
        // Lets go an answer that the slow case still holds, before the next round or the test's
        // end takes the server down.
        server->release();
        ad.reset();
        runtime::module::ModuleFetch::reset();
    }
}

TEST_F(InGameAdTest, AModuleWithoutAUsableAdApiStaysHiddenUnheardAndUncounted) {
    // Both modules are properly signed and load without error; what fails is the search for a
    // usable class afterwards.
    for (const char* module : {MW_AD_FIXTURE_NOAPI, MW_AD_FIXTURE_API0}) {
        runtime::core::Log::clear();
        hostLog.clear();
        server = std::make_unique<LoopbackServer>(certs);
        serveSigned(module);
        ad = make();
        ad->loadAndShowAd(0, 0);
        ASSERT_TRUE(settle(*ad)) << module;
        // The fallback is for loads that fail. This load succeeded, so the packaged ad is not
        // tried.
        EXPECT_EQ(shown(*ad), "remote") << module;
        EXPECT_TRUE(hostLogged("0: Ad Loaded successfully.")) << module;
        EXPECT_THAT(hostLog.back(), HasSubstr("2: [ERROR] the ad has no usable class com.pellory.api.AdAPI")) << module;
        EXPECT_FALSE(ad->adLoader()->visible()) << module;
        EXPECT_FALSE(ad->hasApiProxy()) << module;
        // The module's code ran, but it was given neither a callback nor a game id.
        EXPECT_EQ(adFixtureLines(), std::vector<std::string>{"its code runs"}) << module;
        EXPECT_EQ(views(), 0u) << module;
        // Without a proxy the request has nowhere to go and is dropped, so the count of lines
        // stays at 1.
        ad->showNextAd();
        EXPECT_EQ(adFixtureLines().size(), 1u) << module;
        // A later removal takes it away.
        ad->shutdownAd();
        EXPECT_FALSE(ad->adLoader()) << module;
        EXPECT_EQ(stage().numChildren(), 0u) << module;
        ad.reset();
    }
}

TEST_F(InGameAdTest, RemovalAskedForWhileLoadingHappensWhenTheLoadEnds) {
    // One way a load can end after its removal was asked for, with what the module may still hear
    // and whether its view counts.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        // The packaged module's file, and when to ask for the removal: at once (during the
        // remote load) or during the packaged load.
        std::string local;
        bool duringPackagedLoad;
        // A load that succeeds counts as a view even though the ad is removed without having been
        // visible.
        bool viewCounted;
        std::vector<std::string> heard;
    };
    const std::vector<std::string> heard = {"its code runs", "callback assigned", std::string("setGameId ") + GAME_ID,
                                            std::string("log gameView.") + GAME_ID};
    // The cases that fall back package the fixture and not the house ad, so that its lines tell
    // whether the packaged module's code ran.
    for (const Case& c : {
             Case{"remote loads", [&] { serveSigned(MW_AD_FIXTURE); }, HOUSE_AD, false, true, heard},
             Case{"remote fails", [&] { server->answerWith(500, "down"); }, MW_AD_FIXTURE, false, false, {}},
             Case{"packaged loads", [&] { server->answerWith(500, "down"); }, MW_AD_FIXTURE, true, true, heard},
             Case{"packaged fails",
                  [&] { server->answerWith(500, "down"); },
                  "/nonexistent/libhousead.so",
                  true,
                  false,
                  {}},
         }) {
        runtime::core::Log::clear();
        hostLog.clear();
        countMetricsFromNowOn();
        server = std::make_unique<LoopbackServer>(certs);
        c.prepare();
        ad = make("", true, c.local);
        ad->loadAndShowAd(0, 0);
        bool everVisible = false;
        if (c.duringPackagedLoad) {
            // Right after the remote load failed: the host's own handler, which runs first, has
            // started the packaged load.
            ad->adLoader()->addEventListener(runtime::events::Event::IO_ERROR, [&](runtime::events::Event&) {
                // The listener hears the packaged load's failure too. By then the removal has been
                // asked for, so it returns and does not ask twice; it also waits until the
                // fallback has turned loadFromServer off.
                if (ad->loadFromServer() || ad->removeAfterLoadedOrError()) return;
                EXPECT_TRUE(ad->adLoader()->loading()) << c.what;
                ad->shutdownAd();
            });
        } else {
            // The remote load has only just begun, so this request must wait for its end.
            ad->shutdownAd();
        }
        // A removal during a load only leaves a mark; the loader stays until the load has
        // succeeded or failed.
        ASSERT_TRUE(ad->adLoader()) << c.what << ": removed before its load ended";
        ASSERT_TRUE(runtime::testing::turnUntil([&] {
            loop().nextFrame();
            // Looked at after every frame, since an ad that showed for a single frame would be
            // gone again by the end.
            everVisible = everVisible || (ad->adLoader() && ad->adLoader()->visible());
            return !ad->adLoader();
        })) << c.what;
        EXPECT_TRUE(ad->removeAfterLoadedOrError()) << c.what;
        EXPECT_FALSE(everVisible) << c.what;
        EXPECT_EQ(stage().numChildren(), 0u) << c.what;
        EXPECT_TRUE(hostLogged("0: shutting down ad")) << c.what;
        EXPECT_EQ(views(), c.viewCounted ? 1u : 0u) << c.what;
        EXPECT_EQ(adFixtureLines(), c.heard) << c.what;
        // The packaged module is not tried after a removal was asked for during the remote load.
        if (!c.duringPackagedLoad && std::string(c.what) == "remote fails") {
            // The lack of a success line shows that the fallback was skipped, and not that it ran
            // and was removed.
            EXPECT_FALSE(hostLogged("0: Ad Loaded successfully.")) << c.what;
        }
        ad.reset();
    }
}

TEST_F(InGameAdTest, NextGoesToTheModuleOnlyOnceLoadedAndRemovingTwiceRemovesOnce) {
    serveSigned(MW_AD_FIXTURE);
    ad = make();
    ad->loadAndShowAd(0, 0);
    // Sent before the module has arrived and dropped: three requests are made up to the check
    // below, but only two lines appear.
    ad->showNextAd();
    ASSERT_TRUE(settle(*ad));
    ad->showNextAd();
    ad->showNextAd();
    EXPECT_THAT(adFixtureLines(),
                ElementsAre("its code runs", "callback assigned", std::string("setGameId ") + GAME_ID,
                            std::string("log gameView.") + GAME_ID, std::string("next next_") + GAME_ID,
                            std::string("next next_") + GAME_ID));
    ad->shutdownAd();
    ad->shutdownAd();
    // The second removal finds no ad and must not log or undo anything again.
    EXPECT_EQ(std::count(hostLog.begin(), hostLog.end(), "0: shutting down ad"), 1);
    EXPECT_EQ(stage().numChildren(), 0u);
    ad->showNextAd();
    // Still the four lines of the handshake and the two of the requests; a removed ad hears
    // nothing more.
    EXPECT_EQ(adFixtureLines().size(), 6u);
}

TEST_F(InGameAdTest, ModuleMessagesAreLoggedAndOpenLinkIsCountedAndHandedToTheLinkHandler) {
    showRemoteFixture();
    hostLog.clear();
    // A message the host does not know is logged and has no other effect.
    adAction(*ad, "send somethingElse 1 2");
    adAction(*ad, "send openLink https://www.pellory-games.example/games/x?from=ad");
    EXPECT_THAT(hostLog, ElementsAre("0: AdAPIEvent:somethingElse", "0: AdAPIEvent:openLink",
                                     "0: https://www.pellory-games.example/games/x?from=ad"));
    ASSERT_EQ(handler->handled.size(), 1u);
    // The address is split at its first separator, and the query stays with the rest.
    EXPECT_EQ(handler->handled[0], (ParsedURL{"https", "www.pellory-games.example/games/x?from=ad"}));
    // The click was counted with its address.
    EXPECT_EQ(sentMetrics(std::string("adClick.") + GAME_ID + ".https://www.pellory-games.example/games/x?from=ad"),
              1u);
}

TEST_F(InGameAdTest, InTheDesktopBuildALinkFromTheAdOpensNothing) {
    serveSigned(MW_AD_FIXTURE);
    // Not made by make(), whose context carries the recording handler; here the desktop build's
    // own handling of links is under test.
    AppContext c = AppContext::DesktopContext(BuildSettings{});
    c.inGameAdURL = server->url("/ad.so");
    c.inGameAdPublicKey = key.publicKey();
    ad = std::make_unique<InGameAd>(stage(), c, GAME_ID);
    ad->log = catchLog();
    ad->loadAndShowAd(0, 0);
    ASSERT_TRUE(settle(*ad));
    adAction(*ad, "send openLink https://www.pellory-games.example/");
    EXPECT_TRUE(hostLogged("0: AdAPIEvent:openLink"));
    // The message is received and logged as in other builds, but no address reaches the opener.
    EXPECT_TRUE(opener->opened().empty());
}

TEST_F(InGameAdTest, ErrorsOfTheModuleAreLoggedAndEverythingItStartedEndsWithIt) {
    showRemoteFixture();
    hostLog.clear();
    adAction(*ad, "throw");
    // The error comes from a timer of the module's, so the clock must move before it is logged.
    loop().advance(1);
    EXPECT_THAT(hostLog,
                ElementsAre("2: [AD MODULE ERROR] id=0,error=ad fixture: a timer broke/raw=[UncaughtErrorEvent "
                            "type=\"uncaughtError\" where=\"timer\"]",
                            "2: --->stack:(none; the error ended the module's timer event)"));
    // Things of the module's wherever it put them: on the stage itself, a timer, a frame listener.
    adAction(*ad, "leave");
    loop().advance(250);
    // The ad's loader and the object the module put straight on the stage, outside its loader.
    ASSERT_EQ(stage().numChildren(), 2u);
    // Shows that the module's timer really runs; without this the silence checked at the end would
    // prove nothing.
    ASSERT_TRUE(runtime::core::Log::contains("ad fixture: tick"));
    // Kept now, as the loader and its module cannot be asked after the removal.
    auto domain = ad->adLoader()->module()->domain();
    ad->shutdownAd();
    EXPECT_FALSE(runtime::core::Domain::isAlive(domain));
    EXPECT_EQ(stage().numChildren(), 0u);
    runtime::core::Log::clear();
    // Twice the time in which a tick was seen above, so a timer that had survived would write its
    // line here.
    loop().advance(500);
    EXPECT_TRUE(adFixtureLines().empty()) << ::testing::PrintToString(adFixtureLines());
}

TEST_F(InGameAdTest, AnAdThatGoesAwayWhileLoadingTakesItsLoadAndPlaceWithIt) {
    serveSigned(MW_AD_FIXTURE);
    server->hold();
    ad = make();
    ad->loadAndShowAd(0, 0);
    // Waits until the request has reached the server, so that the ad is destroyed in the middle of
    // an open transfer and not before it began.
    ASSERT_TRUE(runtime::testing::turnUntil([&] { return server->count() == 1; }));
    ad.reset();
    EXPECT_EQ(stage().numChildren(), 0u);
    // The transfer was cancelled with the ad; otherwise its answer could come to an object that no
    // longer exists.
    EXPECT_EQ(runtime::net::WebClient::instance().activeCount(), 0u);
    server->release();
    // The answer is let go only now, and some frames are played to give it every chance to run the
    // module's code.
    for (int i = 0; i < 20; i++) loop().nextFrame();
    EXPECT_FALSE(runtime::core::Log::contains(FIXTURE_CODE_RAN));
}

} // namespace
} // namespace host::gamewrapper::test
