#pragma once
// The host's game loader and its end of the host protocol: shows the splash, loads the game
// module into a code domain of its own 100 ms after the splash, places it, completes the
// handshake through ApiProxy, acts on the game's commands (advertisements, store links, stats)
// and passes each on to the controller through `signaler`, forwards notifications to the
// game, and shuts the game down.
#include "gameapi/PLGameProtocol.h"
#include "host/gamewrapper/ApiProxy.h"
#include "host/gamewrapper/AppContext.h"
#include "host/gamewrapper/HostLog.h"
#include "host/gamewrapper/InGameAd.h"
#include "host/gamewrapper/LoaderListeners.h"
#include "host/gamewrapper/ParsedURL.h"
#include "host/gamewrapper/SplashLoader.h"
#include "runtime/clock/Timer.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Signal.h"
#include "runtime/module/Loader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace host::gamewrapper {

class GameWrapper {
public:
    static constexpr double SPLASH_DURATION = 3000;
    static constexpr double GAME_LOAD_DELAY = 100;
    static constexpr const char* SPLASH_URL = "plSplashAnim.dat";
    static constexpr const char* GAME_URL = "libmarshwell.so";

    static constexpr const char* CONTAINER_CONTAINER_READY = PLGAMEAPI_CONTAINER_CONTAINER_READY;
    static constexpr const char* CONTAINER_GAME_PAUSING = PLGAMEAPI_CONTAINER_GAME_PAUSING;
    static constexpr const char* CONTAINER_GAME_RESUMED = PLGAMEAPI_CONTAINER_GAME_RESUMED;
    static constexpr const char* CONTAINER_MORE_GAMES_SHOWING = PLGAMEAPI_CONTAINER_MORE_GAMES_SHOWING;
    static constexpr const char* CONTAINER_MORE_GAMES_DISMISSED = PLGAMEAPI_CONTAINER_MORE_GAMES_DISMISSED;
    static constexpr const char* CONTAINER_GAME_QUITTING = PLGAMEAPI_CONTAINER_GAME_QUITTING;
    static constexpr const char* CMD_PAUSE_GAME = PLGAMEAPI_CMD_PAUSE_GAME;
    static constexpr const char* CMD_RESUME_GAME = PLGAMEAPI_CMD_RESUME_GAME;
    static constexpr const char* CMD_SHOW_MORE_GAMES = PLGAMEAPI_CMD_SHOW_MORE_GAMES;
    static constexpr const char* CMD_QUIT_GAME = PLGAMEAPI_CMD_QUIT_GAME;
    static constexpr const char* CMD_GAME_READY = PLGAMEAPI_CMD_GAME_READY;
    static constexpr const char* CMD_RECEIVE_STAT = PLGAMEAPI_CMD_RECEIVE_STAT;
    static constexpr const char* CMD_SHOW_AD = PLGAMEAPI_CMD_SHOW_AD;
    static constexpr const char* CMD_REMOVE_AD = PLGAMEAPI_CMD_REMOVE_AD;
    static constexpr const char* CMD_SHOW_NEXT_AD = PLGAMEAPI_CMD_SHOW_NEXT_AD;
    static constexpr const char* CMD_OPEN_APP_PURCHASE_PAGE = PLGAMEAPI_CMD_OPEN_APP_PURCHASE_PAGE;

    // The tag of the log line of an error the game module raised and did not catch.
    static constexpr const char* MODULE_ERROR_TAG = "[GAME MODULE ERROR]";

    GameWrapper(runtime::display::Stage& stage, runtime::geom::Rect screenRect, AppContext context);
    ~GameWrapper();
    GameWrapper(const GameWrapper&) = delete;
    GameWrapper& operator=(const GameWrapper&) = delete;

    // Shows the splash, then loads the game module at `address` (a file; empty: GAME_URL).
    void loadGame(const std::string& address);
    void notifyGame(const std::string& notification);
    void shutdownGame();
    static ParsedURL parseURL(const std::string& text);
    // The callback the game calls with its commands.
    void onGameApiEvent(const std::string& command, const std::string& gameId, const ApiProxy::Arguments& args);

    // Where the host writes its log; nothing until the controller sets it.
    LogFunction log = &HostLog::nowhere;
    // Every game command, by name, after the game host has acted on it.
    runtime::events::Signal<std::string> signaler;

    // A file beside the application.
    static std::string besideApplication(const std::string& file);
    // The splash file (SPLASH_URL beside the application unless set).
    void setSplashFile(std::string path) { splashFile_ = std::move(path); }
    // The configuration document the game module gets in place of its own (none: its own).
    void setGameConfiguration(std::optional<std::string> text) { gameConfiguration_ = std::move(text); }

    const std::shared_ptr<runtime::module::Loader>& gameLoader() const { return gameLoader_; }
    const std::shared_ptr<SplashLoader>& splash() const { return splash_; }
    const std::shared_ptr<runtime::display::Bitmap>& splashBg() const { return splashBg_; }
    bool hasApiProxy() const { return apiProxy_ != nullptr; }
    const std::string& gameURL() const { return gameURL_; }
    const std::string& gameId() const { return gameId_; }
    uint32_t stageBgColor() const { return stageBgColor_; }
    const std::shared_ptr<InGameAd>& inGameAd() const { return inGameAd_; }
    const AppContext& context() const { return context_; }

private:
    void loadAndShowSplash();
    void onSplashLoaded();
    void onSplashComplete();
    void startLoadGame();
    void loadAndShowGame(const std::string& address);
    void onGameLoaded();
    void onGameLoadError(const std::string& error);
    void onGameError(const std::string& message, const std::string& where);
    void onGameApiReady(const std::string& gameId, int32_t color);
    void onShowAd(int32_t x, int32_t y);
    void onRemoveAd();
    void onShowNextAd();
    void onReceiveStat(const std::string& name, int32_t value, bool showLeaderboard, const std::string& statType);
    void onOpenAppPurchasePage(const std::string& packageName);
    void onGamePause() {}
    void onGameResume() {}
    void onGameQuit();
    void removeSplash();

    runtime::display::Stage& stage_;
    runtime::geom::Rect screenRect_;
    AppContext context_;
    std::shared_ptr<URLHandler> urlHandler_;
    std::shared_ptr<SplashLoader> splash_;
    std::shared_ptr<runtime::display::Bitmap> splashBg_;
    std::shared_ptr<runtime::clock::Timer> delay_;
    std::string splashFile_;
    std::optional<std::string> gameConfiguration_;
    std::string gameURL_;
    std::shared_ptr<runtime::module::Loader> gameLoader_;
    LoaderListeners loaderListeners_;
    std::shared_ptr<ApiProxy> apiProxy_;
    std::string gameId_;
    uint32_t stageBgColor_ = 0;
    std::shared_ptr<InGameAd> inGameAd_;
    // Callbacks hold this weakly: they do nothing once the game host is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace host::gamewrapper
