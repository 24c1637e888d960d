// The tablet adapter between the engine and the host interface: what its construction hands
// to the host, the game start after the handshake (at once or at the first 100 ms check after
// loading is done), the seven events it turns into commands, and the notifications it turns
// into sound actions.
#include "engine/externalAPIs/ExternalTabletAPI.h"
#include "engine/ExternalAPIManager.h"
#include "engine/SoundManager.h"
#include "gameapi/PLGameAPI.h"
#include "runtime/display/Stage.h"
#include "tests/support/AssetsFixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace engine::test {

using externalAPIs::EventArgument;
using externalAPIs::ExternalTabletAPI;
using gameapi::PLGameAPI;
using runtime::clock::Loop;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::ThrowsMessage;

namespace {

// The loading screen as the adapter sees it.
struct LoadingScreenProbe : externalAPIs::LoadingScreen {
    // The tests set this to say that loading is done. The adapter learns it only by asking
    // gameLoaded(), either in the handshake or at a timer check.
    bool loaded = false;
    int startups = 0;
    bool gameLoaded() const override { return loaded; }
    void startup() override { startups++; }
};

class ExternalTabletAPITest : public AssetsFixture {
protected:
    void SetUp() override {
        AssetsFixture::SetUp();
        // The game name here becomes the second half of the id "pellory.marshwell" that the tests
        // expect, so it has to be in place before make() builds an adapter.
        core::DataXML::setSource("<difGame><config><gameName name=\"marshwell\"/></config></difGame>");
        root = std::make_shared<runtime::display::Sprite>();
        Loop::instance().stage().addChild(root);
    }
    // The adapter goes before the base fixture takes down its own set-up.
    void TearDown() override {
        adapter.reset();
        AssetsFixture::TearDown();
    }

    // Frame rate and design width are set first because the constructor already acts on them.
    // Calling this again builds the new adapter before the old one is released, since the
    // assignment happens last.
    ExternalTabletAPI& make(double frameRate = 30, double designWidth = 1024) {
        Loop::instance().stage().setFrameRate(frameRate);
        GameState::set("nativeGameWidth", designWidth);
        adapter = std::make_shared<ExternalTabletAPI>(root.get(), loading);
        return *adapter;
    }
    // The host's side: records every command with its arguments.
    void hostReady() {
        // This call is the handshake. If loading is already done, the game starts before the call
        // returns; otherwise the adapter is left with a running check timer.
        PLGameAPI::containerReady(
            [this](const std::string& command, const std::string& id, const gameapi::Arguments& args) {
                // One command becomes one line, such as "plShowAd pellory.marshwell 10 20". NaN is
                // spelled out by hand, so the expected lines do not depend on how toText writes
                // it.
                std::string line = command + " " + id;
                for (auto& a : args)
                    line += " " + (a.isNumber() && std::isnan(a.toNumber()) ? std::string("NaN") : a.toText());
                commands.push_back(line);
            });
    }

    std::shared_ptr<runtime::display::Sprite> root;
    LoadingScreenProbe loading;
    std::shared_ptr<ExternalTabletAPI> adapter;
    std::vector<std::string> commands;
};

TEST_F(ExternalTabletAPITest, ConstructionHandsPlacementToTheHostAndDeclaresTheGameReady) {
    // Set to true first, so that the false read after construction must come from the adapter.
    GameState::set("allowResize", true);
    make(30, 800);
    EXPECT_FALSE(GameState::get("allowResize").toBoolean());
    // An 800 wide design is centred in 1024: (1024 - 800) / 2 = 112.
    EXPECT_EQ(root->x(), 112);
    EXPECT_TRUE(runtime::core::Log::contains("gameID:pellory.marshwell"));
    EXPECT_EQ(PLGameAPI::getInstance().gameId(), "pellory.marshwell");
    EXPECT_TRUE(PLGameAPI::gameReadyFlag());
    // Six listeners, all through the interface's records, so the host's dispose removes them.
    EXPECT_EQ(PLGameAPI::getInstance().activeListeners().size(), 6u);
    PLGameAPI::dispose();
    EXPECT_THROW(PLGameAPI::getInstance(), std::runtime_error);
}

TEST_F(ExternalTabletAPITest, LoadingFrameRateAndPlacementByDesign) {
    struct Case {
        double rate, width, expectedRate, expectedX;
    };
    // Rates of 30 and 60 both drop to 12 while loading, but 24 is kept. A width of 1024 leaves the
    // root at 0, and 800 moves it to 112.
    for (Case c : {Case{30, 1024, 12, 0}, Case{60, 800, 12, 112}, Case{24, 1024, 24, 0}}) {
        // The interface and the root's position outlive a case. Without resetting x, the 112 of
        // the second case could still be there in the third, which expects 0.
        PLGameAPI::reset();
        root->setX(0);
        make(c.rate, c.width);
        EXPECT_EQ(Loop::instance().stage().frameRate(), c.expectedRate) << c.rate;
        EXPECT_EQ(root->x(), c.expectedX) << c.width;
    }
}

TEST_F(ExternalTabletAPITest, HandshakeWithLoadingDoneStartsTheGameInsideContainerReady) {
    make();
    // Has to be set before hostReady(), because the handshake itself asks whether loading is done.
    // The answer is yes, so no check timer is created.
    loading.loaded = true;
    hostReady();
    EXPECT_EQ(loading.startups, 1);
    EXPECT_EQ(adapter->gameCheckTimer(), nullptr);
    EXPECT_THAT(commands, ElementsAre("plGameReady pellory.marshwell"));
}

TEST_F(ExternalTabletAPITest, HandshakeBeforeLoadingIsDoneStartsTheGameAtTheNextCheck) {
    make();
    hostReady();
    EXPECT_EQ(loading.startups, 0);
    ASSERT_TRUE(adapter->gameCheckTimer());
    // The checks at 100, 200 and 300 ms all find loading unfinished. The next one is due at 400
    // ms, which the steps of 49 and 1 below approach from both sides: 399 is too early, 400 starts
    // the game.
    Loop::instance().advance(350);
    EXPECT_EQ(loading.startups, 0);
    loading.loaded = true;
    Loop::instance().advance(49);
    EXPECT_EQ(loading.startups, 0) << "not before the next 100 ms check";
    Loop::instance().advance(1);
    EXPECT_EQ(loading.startups, 1);
    EXPECT_TRUE(runtime::core::Log::contains("Timer Event and starting game"));
    EXPECT_FALSE(adapter->gameCheckTimer()->running());
    // Ten more intervals pass, enough to show that the stopped timer does not start the game a
    // second time.
    Loop::instance().advance(1000);
    EXPECT_EQ(loading.startups, 1);
}

TEST_F(ExternalTabletAPITest, CheckingStopsAfterItsLimit) {
    make();
    hostReady();
    // Runs exactly as many intervals as the limit allows, all with loading unfinished, so the
    // timer uses up its checks and stops by itself.
    Loop::instance().advance(ExternalTabletAPI::GAME_CHECK_INTERVAL_MS * ExternalTabletAPI::GAME_CHECK_LIMIT);
    EXPECT_FALSE(adapter->gameCheckTimer()->running());
    EXPECT_EQ(adapter->gameCheckTimer()->currentCount(), ExternalTabletAPI::GAME_CHECK_LIMIT);
    // Loading that finishes after the last check comes too late: nobody asks again, and the game
    // is not started.
    loading.loaded = true;
    Loop::instance().advance(1000);
    EXPECT_EQ(loading.startups, 0);
}

TEST_F(ExternalTabletAPITest, EventsBecomeHostCommands) {
    auto& api = make();
    hostReady();
    commands.clear();
    // The fraction is there on purpose: 850.5 goes to the host as 850.
    GameState::set("score", 850.5);
    struct Case {
        const char* name;
        // The arguments arrive as texts and the ad sizes are turned into numbers: "10" gives 10,
        // an empty text gives 0, and "undefined" or "x" gives NaN. An empty expected list means
        // that the event sends the host nothing.
        std::vector<EventArgument> args;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"moreGames", {"undefined"}, {"plRequestShowMoreGames pellory.marshwell"}},
        {"autoSubmitScore", {"showWin"}, {"plReceiveStat pellory.marshwell HighScore 850 true max"}},
        {"showAd", {"10", "20"}, {"plShowAd pellory.marshwell 10 20"}},
        {"showAd", {"undefined"}, {"plShowAd pellory.marshwell NaN NaN"}},
        {"showAd", {"", "x"}, {"plShowAd pellory.marshwell 0 NaN"}},
        {"openAppPurchasePage", {"com.pellory.other"}, {"openAppPurchasePage pellory.marshwell com.pellory.other"}},
        {"openAppPurchasePage", {"undefined"}, {"openAppPurchasePage pellory.marshwell undefined"}},
        {"removeAd", {"undefined"}, {"plRemoveAd pellory.marshwell"}},
        {"showNextAd", {"undefined"}, {"plShowNextAd pellory.marshwell"}},
        {"quitGame", {"undefined"}, {"plRequestQuitGame pellory.marshwell"}},
        {"initGame", {""}, {}},
        {"saveGame", {"undefined"}, {}},
        {"foundDifference", {"undefined"}, {}},
    };
    for (const Case& c : cases) {
        commands.clear();
        api.doAction(c.name, c.args);
        EXPECT_EQ(commands, c.expected) << c.name;
    }
}

TEST_F(ExternalTabletAPITest, BeforeTheHostIsReadyRequestsFailAndTheScoreIsNotSent) {
    auto& api = make();
    // No hostReady() here, so each of these six requests throws instead of being queued. The score
    // event below differs: it passes without an error.
    for (const char* name : {"moreGames", "showAd", "openAppPurchasePage", "removeAd", "showNextAd", "quitGame"})
        EXPECT_THAT([&] { api.doAction(name, {"undefined"}); },
                    ThrowsMessage<std::runtime_error>("API not ready; wait for PLGameEvent.CONTAINER_READY."))
            << name;
    EXPECT_NO_THROW(api.doAction("autoSubmitScore", {"quitAndSubmit"}));
    // Through the manager an error ends the action that raised the event.
    ExternalAPIManager manager(root.get());
    // The manager shares the same adapter, so an externalAPICall action reaches it just as the
    // direct calls above did.
    manager.addAPI(adapter);
    // The error from quitGame leaves the action chain at its first step. The setVar behind it does
    // not run, which the absent variable proves.
    EXPECT_THROW(core::ActionManager::doAction("externalAPICall,quitGame;setVar,after,1"), std::runtime_error);
    EXPECT_TRUE(GameState::get("after").isAbsent());
}

TEST_F(ExternalTabletAPITest, NotificationsRunTheSoundActions) {
    // One second of silence: 44100 samples, one channel, at 44100 Hz. It is registered under the
    // name "music", which the log lines further down repeat.
    auto music = std::make_shared<runtime::sound::Sound>(std::vector<int16_t>(44100), 44100, 1);
    core::AssetLibrary::registerSoundAsset("music", music);
    auto loop = std::make_shared<runtime::sound::Sound>(std::vector<int16_t>(44100), 44100, 1);
    core::AssetLibrary::registerSoundAsset("loop", loop);
    SoundManager sound;
    make();
    // With loading done before the handshake the game starts at once, so no check timer runs
    // beside the sounds.
    loading.loaded = true;
    hostReady();
    GameState::set("musicOn", "true");
    sound.playMusic();
    sound.playSceneLoop("loop");
    // A sound counts as playing while the fixture's output holds at least one running instance of
    // it.
    auto playing = [&](const std::shared_ptr<runtime::sound::Sound>& s) { return !sounds->playing(s.get()).empty(); };
    ASSERT_TRUE(playing(music) && playing(loop));

    PLGameAPI::onContainerMessage("plwMoreGamesShowing", {});
    EXPECT_TRUE(playing(music) && playing(loop)) << "the game goes on while more games are shown";
    PLGameAPI::onContainerMessage("plwGamePausing", {});
    EXPECT_FALSE(playing(music));
    EXPECT_FALSE(playing(loop));
    EXPECT_TRUE(runtime::core::Log::contains("music stopped:music"));
    // Cleared so that the "music started" line checked next can only come from the resume, not
    // from playMusic() above.
    runtime::core::Log::clear();
    PLGameAPI::onContainerMessage("plwGameResumed", {});
    EXPECT_TRUE(playing(music));
    EXPECT_TRUE(runtime::core::Log::contains("music started:music"));
    EXPECT_FALSE(playing(loop)) << "nothing restarts the scene loop";
    // The resume brought the music back, so its silence after this message is the work of
    // quitting.
    PLGameAPI::onContainerMessage("plwGameQuitting", {});
    EXPECT_FALSE(playing(music));
    // With the music switched off, resuming starts nothing.
    GameState::set("musicOn", "false");
    PLGameAPI::onContainerMessage("plwGameResumed", {});
    EXPECT_FALSE(playing(music));
}

} // namespace
} // namespace engine::test
