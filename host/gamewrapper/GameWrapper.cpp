/*
 * Carries one game through a chain of callbacks: loadGame shows the splash, whose COMPLETE or
 * IO_ERROR event leads through the timers in delay_ to loadAndShowGame, and the loader's listeners
 * then lead to the handshake that yields apiProxy_. From there commands come in through
 * onGameApiEvent and notifications go out through notifyGame. The splash, timer and proxy
 * callbacks test a weak pointer to alive_ before they touch a member. shutdownGame takes the
 * module side down again and leaves the object without loader and proxy.
 */
#include "host/gamewrapper/GameWrapper.h"

#include "host/gamewrapper/CommandArguments.h"
#include "host/gamewrapper/GamePlacement.h"
#include "runtime/core/Deferred.h"
#include "runtime/core/Guard.h"
#include "runtime/core/Log.h"
#include "runtime/net/AnalyticsClient.h"

#include <climits>
#include <cmath>
#include <unistd.h>

namespace host::gamewrapper {

using runtime::events::Event;

namespace {

// The nearest integer, a half going toward positive infinity.
int32_t roundHalfUp(double v) { return std::isfinite(v) ? int32_t(std::floor(v + 0.5)) : 0; }

} // namespace

// urlHandler_ is read from the member context_, as the parameter has been moved from by then; this
// needs context_ to stay declared before urlHandler_.
GameWrapper::GameWrapper(runtime::display::Stage& stage, runtime::geom::Rect screenRect, AppContext context)
    : stage_(stage), screenRect_(screenRect), context_(std::move(context)), urlHandler_(context_.urlHandler),
      splashFile_(besideApplication(SPLASH_URL)) {}

GameWrapper::~GameWrapper() {
    if (delay_) delay_->stop();
    if (splash_) splash_->unload();
}

// readlink writes no terminating zero, so the path is built from the returned length. For a
// program /opt/host/app the result is /opt/host/ plus the file name; if the link can't be read,
// the bare name is returned and resolves against the working directory.
std::string GameWrapper::besideApplication(const std::string& file) {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return file;
    std::string path(exe, size_t(n));
    return path.substr(0, path.rfind('/') + 1) + file;
}

ParsedURL GameWrapper::parseURL(const std::string& text) { return ParsedURL::parse(text); }

// ---- splash ----

void GameWrapper::loadGame(const std::string& address) {
    gameURL_ = address;
    log("Init Container.", 0);
    loadAndShowSplash();
}

void GameWrapper::loadAndShowSplash() {
    auto black = std::make_shared<runtime::bitmap::BitmapData>(int(screenRect_.width), int(screenRect_.height), false,
                                                               0xFF000000);
    splashBg_ = std::make_shared<runtime::display::Bitmap>(black);
    splash_ = std::make_shared<SplashLoader>();
    // The opaque black bitmap is added first so that it lies beneath the splash.
    stage_.addChild(splashBg_);
    stage_.addChild(splash_);
    std::weak_ptr<int> alive = alive_;
    splash_->addEventListener(Event::COMPLETE, [this, alive](Event&) {
        if (!alive.expired()) onSplashLoaded();
    });
    splash_->addEventListener(Event::IO_ERROR, [this, alive](Event& e) {
        if (alive.expired()) return;
        // Without its splash the host still shows the game.
        log("[ERROR] could not load splash:" + static_cast<runtime::events::ErrorEvent&>(e).text, 2);
        onSplashComplete();
    });
    splash_->load(splashFile_);
}

// The display time counts from the end of the splash's load, not from loadGame. Dividing the
// height by 1.8 puts the splash a little above the middle: 360 high on a stage of 600 it gets y =
// 300 - 200 = 100, where exact centring would give 120.
void GameWrapper::onSplashLoaded() {
    std::weak_ptr<int> alive = alive_;
    delay_ = runtime::clock::Timer::once(SPLASH_DURATION, [this, alive] {
        if (!alive.expired()) onSplashComplete();
    });
    splash_->setX(stage_.stageWidth() / 2.0 - splash_->declaredWidth() / 2.0);
    splash_->setY(stage_.stageHeight() / 2.0 - splash_->declaredHeight() / 1.8);
}

// Copes with a splash that is already off the stage, as the parent is checked first. After a
// failed load this runs inside a listener of splash_ itself, so both objects are handed to
// Deferred::keep before the members let go of them.
void GameWrapper::removeSplash() {
    for (auto* shown : {static_cast<runtime::display::DisplayObject*>(splash_.get()),
                        static_cast<runtime::display::DisplayObject*>(splashBg_.get())})
        if (shown && shown->parent()) shown->parent()->removeChild(shown);
    if (splash_) splash_->unload();
    if (splashBg_ && splashBg_->bitmapData()) splashBg_->bitmapData()->dispose();
    runtime::core::Deferred::keep(splash_);
    runtime::core::Deferred::keep(splashBg_);
    splash_.reset();
    splashBg_.reset();
}

void GameWrapper::onSplashComplete() {
    removeSplash();
    std::weak_ptr<int> alive = alive_;
    delay_ = runtime::clock::Timer::once(GAME_LOAD_DELAY, [this, alive] {
        if (!alive.expired()) startLoadGame();
    });
}

void GameWrapper::startLoadGame() { loadAndShowGame(gameURL_); }

// ---- the game module ----

void GameWrapper::loadAndShowGame(const std::string& address) {
    std::string url = address.empty() ? besideApplication(GAME_URL) : address;
    log("Load game...", 0);
    gameLoader_ = std::make_shared<runtime::module::Loader>();
    // The configuration, the position and the listeners are all set before load(), so they are in
    // place for whatever the load triggers.
    gameLoader_->setConfiguration(gameConfiguration_);
    GamePlacement place = GamePlacement::decide(stage_.stageWidth(), stage_.stageHeight());
    if (place.fullScreen) {
        stage_.setFullScreenSourceRect(GamePlacement::GAME_AREA);
        try {
            stage_.setDisplayState(runtime::display::StageDisplayState::FULL_SCREEN);
        } catch (const std::exception& e) {
            // A refusal is not fatal: the game goes on loading, with the source rectangle still
            // set.
            log(std::string("[ERROR] full screen refused:") + e.what(), 2);
        }
    } else {
        gameLoader_->setPosition(place.x, place.y);
    }
    // The module's uncaught errors are heard from the start of its load on.
    loaderListeners_.listen(
        *gameLoader_, alive_,
        {[this] { onGameLoaded(); }, [this](const std::string& error) { onGameLoadError(error); },
         [this](const std::string& message, const std::string& where) { onGameError(message, where); }});
    // The loader stays hidden until the handshake in onGameLoaded has succeeded, and index 0 puts
    // it beneath everything already on the stage.
    gameLoader_->setVisible(false);
    stage_.addChildAt(gameLoader_, 0);
    log("begin loading '" + url + "'", 0);
    gameLoader_->load(url);
}

// Each early return leaves the loader on the stage but invisible. The local copy of gameLoader_
// keeps the loader alive during the handshake and shows afterwards whether it is still the current
// one.
void GameWrapper::onGameLoaded() {
    auto loader = gameLoader_;
    if (!loader || !loader->module()) return;
    log("Game Loaded successfully.", 0);
    const auto& module = *loader->module();
    if (module.table().frameRate > 0) stage_.setFrameRate(module.table().frameRate);
    auto* api = static_cast<const PLGameApiEntryPoints*>(module.statics(PLGAMEAPI_QUALIFIED_NAME));
    if (std::string problem = ApiProxy::problemWith(api); !problem.empty()) {
        log(std::string("[ERROR] the game has no usable class ") + PLGAMEAPI_QUALIFIED_NAME + ": " + problem, 2);
        return;
    }
    std::weak_ptr<int> alive = alive_;
    // Commands may arrive while the proxy is still being constructed. apiProxy_ is not set until
    // later, so a notifyGame call made from such a command does not reach this proxy.
    auto proxy = std::make_shared<ApiProxy>(
        api, module.domain(),
        [this, alive](const std::string& command, const std::string& id, const ApiProxy::Arguments& args) {
            if (!alive.expired()) onGameApiEvent(command, id, args);
        });
    // The game may have been shut down from inside the handshake.
    if (gameLoader_ != loader) return;
    apiProxy_ = proxy;
    loader->setVisible(true);
    loader->graphics().clear();
    // Paints the game area in the colour a CMD_GAME_READY has set by now, or black (0) if none
    // came; a later one changes the field without repainting.
    loader->graphics().beginFill(stageBgColor_);
    loader->graphics().drawRect(0, 0, GamePlacement::GAME_AREA.width, GamePlacement::GAME_AREA.height);
    loader->graphics().endFill();
    runtime::net::AnalyticsClient::instance().recordPlay();
}

void GameWrapper::onGameLoadError(const std::string& error) { log("[ERROR] could not load game:" + error, 2); }

void GameWrapper::onGameError(const std::string& message, const std::string& where) {
    HostLog::uncaughtModuleError(log, MODULE_ERROR_TAG, message, where);
}

// Without a proxy, before the handshake or after shutdown, the notification is dropped silently.
void GameWrapper::notifyGame(const std::string& notification) {
    if (apiProxy_) apiProxy_->notifyGame(notification);
}

// ---- commands ----

void GameWrapper::onGameApiEvent(const std::string& command, const std::string& gameId,
                                 const ApiProxy::Arguments& args) {
    // Arguments the game left out take the defaults of CommandArguments, so CMD_SHOW_AD without
    // any asks for position 0, 0.
    log("GameAPIEvent:" + command, 0);
    if (command == CMD_OPEN_APP_PURCHASE_PAGE)
        onOpenAppPurchasePage(CommandArguments::asText(args, 0));
    else if (command == CMD_SHOW_AD)
        onShowAd(CommandArguments::asInteger(args, 0), CommandArguments::asInteger(args, 1));
    else if (command == CMD_REMOVE_AD)
        onRemoveAd();
    else if (command == CMD_SHOW_NEXT_AD)
        onShowNextAd();
    else if (command == CMD_RECEIVE_STAT)
        onReceiveStat(CommandArguments::asText(args, 0), CommandArguments::asInteger(args, 1),
                      CommandArguments::asBoolean(args, 2), CommandArguments::asText(args, 3));
    else if (command == CMD_PAUSE_GAME)
        onGamePause();
    else if (command == CMD_RESUME_GAME)
        onGameResume();
    else if (command == CMD_GAME_READY)
        onGameApiReady(gameId, CommandArguments::asInteger(args, 0));
    else if (command == CMD_QUIT_GAME)
        onGameQuit();
    // Dispatched last and for every command, also those without a branch above such as
    // CMD_SHOW_MORE_GAMES. Listeners therefore see the new state, for example gameId() after
    // CMD_GAME_READY.
    signaler.dispatch(command);
}

void GameWrapper::onGameApiReady(const std::string& gameId, int32_t color) {
    gameId_ = gameId;
    log("Game API Ready:" + gameId, 0);
    // Keeps the low 24 bits, so a colour that arrives as -1 becomes 0xFFFFFF.
    stageBgColor_ = uint32_t(color) & 0xFFFFFF;
    runtime::net::AnalyticsClient::instance().customMetric(gameId, "GamePlay");
}

void GameWrapper::onShowAd(int32_t x, int32_t y) {
    // One advertisement at a time: the one shown goes first.
    if (inGameAd_) inGameAd_->shutdownAd();
    auto ad = std::make_shared<InGameAd>(stage_, context_, gameId_);
    ad->log = log;
    // The game gives coordinates within its own area; adding the loader's offset turns them into
    // stage coordinates. With the loader at y = -10 an advertisement at 550 goes to 540, and an
    // offset of -9.5 rounds to -9.
    double ox = gameLoader_ ? gameLoader_->x() : 0, oy = gameLoader_ ? gameLoader_->y() : 0;
    ad->loadAndShowAd(x + roundHalfUp(ox), y + roundHalfUp(oy));
    inGameAd_ = ad;
}

// inGameAd_ stays set after the shutdown, so a repeated command or shutdownGame calls shutdownAd
// on the same object again.
void GameWrapper::onRemoveAd() {
    if (inGameAd_) inGameAd_->shutdownAd();
}

void GameWrapper::onShowNextAd() {
    if (inGameAd_) inGameAd_->showNextAd();
}

void GameWrapper::onReceiveStat(const std::string& name, int32_t value, bool showLeaderboard,
                                const std::string& statType) {
    log("Stat Received, Name:" + name + " value:" + std::to_string(value) +
            " showLeaderBoard:" + (showLeaderboard ? "true" : "false") + " statType:" + statType,
        0);
}

// The first link with the package name wins; later duplicates are ignored. The metric is recorded
// and flushed before the address goes to the handler, and also when there is no handler. An
// unknown package is logged and opens nothing.
void GameWrapper::onOpenAppPurchasePage(const std::string& packageName) {
    for (const DirectLink& link : context_.directLinks) {
        if (link.packageName != packageName) continue;
        auto& analytics = runtime::net::AnalyticsClient::instance();
        analytics.customMetric(packageName, "OpenAppPurchasePage");
        analytics.flush();
        if (urlHandler_) urlHandler_->handleURL(parseURL(link.url));
        return;
    }
    log("Unable to determine link URL when trying to open app purchase page for: " + packageName, 0);
}

// Quitting is only logged here; acting on it is left to the listeners of signaler.
void GameWrapper::onGameQuit() { log("Game Quit.", 0); }

// ---- shutdown ----

void GameWrapper::shutdownGame() {
    // gameLoader_ doubles as the mark of a running game, so a second call does nothing.
    if (!gameLoader_) return;
    log("shutting down game", 0);
    // The listeners go first, so that events during the teardown no longer reach this object. The
    // quitting notice must come before dispose(), while the proxy can still deliver it.
    loaderListeners_.stop(*gameLoader_);
    if (apiProxy_) {
        notifyGame(CONTAINER_GAME_QUITTING);
        apiProxy_->dispose();
    }
    gameLoader_->unloadAndStop();
    if (inGameAd_) inGameAd_->shutdownAd();
    // Works on a copy, since removing a child changes the stage's own list. The parent is checked
    // again for each child because an earlier removal may already have taken it off.
    const std::vector<runtime::display::DisplayObjectPtr> shown = stage_.children();
    for (const auto& child : shown)
        runtime::core::guarded("removal from the stage", [&] {
            if (child->parent() == &stage_) stage_.removeChild(child.get());
        });
    // The proxy may be the one whose callback runs right now.
    runtime::core::Deferred::keep(gameLoader_);
    runtime::core::Deferred::keep(apiProxy_);
    gameLoader_.reset();
    apiProxy_.reset();
    gameURL_.clear();
}

} // namespace host::gamewrapper
