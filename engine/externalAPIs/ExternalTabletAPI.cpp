/*
 * Carries traffic both ways between the game and its host: the constructor registers handlers and
 * announces the game, doAction() passes game events on as host calls, and pause, quit and resume
 * notices come back as sound actions. The loading screen ends through onApiReady(), at once if
 * loading is done, otherwise through a timer that polls until it is. The callbacks share the token
 * alive_, which they test before touching the adapter.
 */
#include "engine/externalAPIs/ExternalTabletAPI.h"

#include "engine/GameState.h"
#include "engine/core/ActionManager.h"
#include "engine/core/DataXML.h"
#include "engine/core/NumberText.h"
#include "gameapi/PLGameAPI.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"

namespace engine::externalAPIs {

using gameapi::PLGameAPI;
using gameapi::events::PLGameEvent;
using runtime::core::Log;

namespace {
// The text of an event argument; a missing one is "undefined", as the sender's default is.
std::string textOf(const std::vector<EventArgument>& args, size_t i) {
    // An element argument also reads as "undefined"; with one argument given, index 1 is past the
    // end and yields the same text.
    if (i >= args.size() || args[i].isElement()) return "undefined";
    return args[i].value().toText();
}
} // namespace

ExternalTabletAPI::ExternalTabletAPI(runtime::display::DisplayObject* gameRoot, LoadingScreen& loadingScreen)
    : ExternalAPIBase(gameRoot), main_(gameRoot), loadingScreen_(loadingScreen) {
    // The host places the game from now on: the loading screen's own fitting stays off.
    GameState::set("allowResize", false);
    if (GameState::get("nativeGameWidth").toNumber() == 800) main_->setX(112);
    std::string gameId = "pellory." + std::string(core::DataXML::getConfig("gameName").attribute("name").as_string());
    Log::write("gameID:" + gameId);
    auto* stage = main_->stage();
    auto api = PLGameAPI::create(stage, gameId);
    api->addEventListener(PLGameEvent::CONTAINER_READY, listener(&ExternalTabletAPI::onApiReady));
    PLGameAPI::Class::addEventListener(PLGameEvent::MORE_GAMES_SHOWING, listener(&ExternalTabletAPI::nothing));
    PLGameAPI::Class::addEventListener(PLGameEvent::MORE_GAMES_DISMISSED, listener(&ExternalTabletAPI::nothing));
    PLGameAPI::Class::addEventListener(PLGameEvent::GAME_PAUSING, listener(&ExternalTabletAPI::stopSound));
    PLGameAPI::Class::addEventListener(PLGameEvent::GAME_RESUMED, listener(&ExternalTabletAPI::onGameResumed));
    PLGameAPI::Class::addEventListener(PLGameEvent::GAME_QUITTING, listener(&ExternalTabletAPI::stopSound));
    // Comes after the registrations, so a notice sent during this call already finds its handler.
    PLGameAPI::Class::gameReady();
    // The host restores the module's own rate once the module has loaded.
    if (stage && stage->frameRate() >= 30) stage->setFrameRate(LOADING_FRAME_RATE);
}

ExternalTabletAPI::~ExternalTabletAPI() {
    if (gameCheckTimer_) gameCheckTimer_->stop();
}

// The raw this is captured beside a weak token: alive_ dies with the adapter, so the expired()
// test must come before the handler call. A shared copy of the token would keep it valid after the
// adapter is gone and defeat the test.
gameapi::ApiListener ExternalTabletAPI::listener(void (ExternalTabletAPI::*handler)()) {
    std::weak_ptr<int> alive = alive_;
    return std::make_shared<const runtime::events::Listener>([this, alive, handler](runtime::events::Event&) {
        if (!alive.expired()) (this->*handler)();
    });
}

void ExternalTabletAPI::onApiReady() {
    if (loadingScreen_.gameLoaded()) {
        loadingScreen_.startup();
        return;
    }
    // A repeated ready notice replaces the running poll, so two timers never compete to start the
    // game.
    if (gameCheckTimer_) gameCheckTimer_->stop();
    // 10000 ticks of 100 ms bound the wait to about 1000 seconds.
    gameCheckTimer_ = std::make_shared<runtime::clock::Timer>(GAME_CHECK_INTERVAL_MS, GAME_CHECK_LIMIT);
    std::weak_ptr<int> alive = alive_;
    gameCheckTimer_->addEventListener(runtime::events::Event::TIMER, [this, alive](runtime::events::Event&) {
        if (!alive.expired()) checkIfGameIsReady();
    });
    gameCheckTimer_->start();
}

void ExternalTabletAPI::checkIfGameIsReady() {
    if (!loadingScreen_.gameLoaded()) return;
    Log::write("Timer Event and starting game");
    // The timer goes first: the start may replace everything, this adapter's owner included.
    auto timer = gameCheckTimer_;
    timer->stop();
    loadingScreen_.startup();
}

void ExternalTabletAPI::stopSound() {
    core::ActionManager::doAction("stopMusic");
    core::ActionManager::doAction("stopSounds");
}

// Asks for the music only; the sounds ended by stopSound() are not restarted from here.
void ExternalTabletAPI::onGameResumed() { core::ActionManager::doAction("resumeMusic"); }

void ExternalTabletAPI::doAction(const std::string& eventName, const std::vector<EventArgument>& args) {
    if (eventName == "moreGames") PLGameAPI::Class::showMoreGames();
    // Before the container is ready the score is dropped, not queued for later.
    if (eventName == "autoSubmitScore" && PLGameAPI::getInstance().isContainerReady())
        submitScore(GameState::get("score").toNumber());
    if (eventName == "showAd")
        PLGameAPI::Class::showAd(core::NumberText::parse(textOf(args, 0)), core::NumberText::parse(textOf(args, 1)));
    if (eventName == "openAppPurchasePage") PLGameAPI::Class::openAppPurchasePage(textOf(args, 0));
    if (eventName == "removeAd") PLGameAPI::Class::removeAd();
    if (eventName == "showNextAd") PLGameAPI::Class::showNextAd();
    if (eventName == "quitGame") PLGameAPI::Class::requestQuit();
}

void ExternalTabletAPI::submitScore(double score) {
    PLGameAPI::Class::submitStat("HighScore", GameValue(score).toInt32(), true, PLGameAPI::STAT_TYPE_MAX);
}

} // namespace engine::externalAPIs
