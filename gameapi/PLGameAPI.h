#pragma once
// The game's side of the host protocol: the one interface object through which the game sends
// its commands to the host and hears the host's notifications as PLGameEvents. The host calls
// the three class-level entry points (containerReady, onContainerMessage, dispose) through the
// module's class table (PLGameAPIEntryPoints); the game calls everything else. Whichever of
// the two sides declares itself ready second completes the handshake: CONTAINER_READY is raised
// in the game, then "plGameReady" goes to the host.
//
// Class-level state lives as long as the module's code: every load of the module is a fresh
// copy, so a reloaded game starts with every flag false. Nothing here catches: every failure
// is an error raised to the caller.
#include "engine/GameValue.h"
#include "gameapi/ListenerContainer.h"
#include "gameapi/PLGameProtocol.h"
#include "gameapi/events/PLGameEvent.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/events/EventDispatcher.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gameapi {

using Arguments = std::vector<engine::GameValue>;
// The host's callback: command, game id, arguments.
using ContainerCallback = std::function<void(const std::string&, const std::string&, const Arguments&)>;

class PLGameAPI : public runtime::events::EventDispatcher {
public:
    static constexpr const char* VERSION = "0.0.9";
    static constexpr const char* STAT_TYPE_MIN = "min";
    static constexpr const char* STAT_TYPE_MAX = "max";
    static constexpr const char* STAT_TYPE_REPLACE = "replace";

    static constexpr const char* CMD_GAME_READY = PLGAMEAPI_CMD_GAME_READY;
    static constexpr const char* CMD_PAUSE_GAME = PLGAMEAPI_CMD_PAUSE_GAME;
    static constexpr const char* CMD_RESUME_GAME = PLGAMEAPI_CMD_RESUME_GAME;
    static constexpr const char* CMD_SHOW_MORE_GAMES = PLGAMEAPI_CMD_SHOW_MORE_GAMES;
    static constexpr const char* CMD_QUIT_GAME = PLGAMEAPI_CMD_QUIT_GAME;
    static constexpr const char* CMD_RECEIVE_STAT = PLGAMEAPI_CMD_RECEIVE_STAT;
    static constexpr const char* CMD_SHOW_AD = PLGAMEAPI_CMD_SHOW_AD;
    static constexpr const char* CMD_REMOVE_AD = PLGAMEAPI_CMD_REMOVE_AD;
    static constexpr const char* CMD_SHOW_NEXT_AD = PLGAMEAPI_CMD_SHOW_NEXT_AD;
    static constexpr const char* CMD_OPEN_APP_PURCHASE_PAGE = PLGAMEAPI_CMD_OPEN_APP_PURCHASE_PAGE;

    static constexpr const char* CONTAINER_CONTAINER_READY = events::PLGameEvent::CONTAINER_READY;
    static constexpr const char* CONTAINER_GAME_PAUSING = events::PLGameEvent::GAME_PAUSING;
    static constexpr const char* CONTAINER_GAME_RESUMED = events::PLGameEvent::GAME_RESUMED;
    static constexpr const char* CONTAINER_MORE_GAMES_SHOWING = events::PLGameEvent::MORE_GAMES_SHOWING;
    static constexpr const char* CONTAINER_MORE_GAMES_DISMISSED = events::PLGameEvent::MORE_GAMES_DISMISSED;
    static constexpr const char* CONTAINER_GAME_QUITTING = events::PLGameEvent::GAME_QUITTING;

    // Only inside create(); anywhere else it fails.
    PLGameAPI(runtime::display::DisplayObject* stage, std::string gameId);
    ~PLGameAPI() override;

    // ---- the host's entry points ----
    // Stores the host's callback and marks the host ready; completes the handshake when the
    // game is ready (each call again).
    static void containerReady(ContainerCallback callback);
    // A notification: raised as a PLGameEvent when the game is ready, else traced and dropped.
    static void onContainerMessage(const std::string& message, const Arguments& args);
    // Removes every listener registered through the interface and drops the instance.
    static void dispose();

    // ---- the game's side ----
    static std::shared_ptr<PLGameAPI> create(runtime::display::DisplayObject* stage, const std::string& gameId);
    static PLGameAPI& getInstance();

    bool isContainerReady() const;
    void gameReady();
    void submitStat(const std::string& name, int32_t value, bool showLeaderboard = true,
                    const std::string& statType = STAT_TYPE_MAX);
    void openAppPurchagePage(const std::string& packageName);
    void showAd(double x, double y);
    void removeAd();
    void showNextAd();
    void showMoreGames();
    void requestPause();
    void requestResume();
    void requestQuit();

    // Registers on the dispatcher and keeps a record of it (a repeated registration too).
    void addEventListener(const std::string& type, ApiListener listener, bool useCapture = false, int priority = 0,
                          bool useWeakReference = false);
    // Removes it from the dispatcher and every record of it.
    void removeEventListener(const std::string& type, const ApiListener& listener, bool useCapture = false);
    // Removes it from the dispatcher only, leaving the records.
    void removeSuperListener(const std::string& type, const ApiListener& listener, bool useCapture = false);
    using runtime::events::EventDispatcher::hasEventListener;

    // The class-level forms of the game's operations: each goes to getInstance(), so each fails
    // like it while there is no instance.
    struct Class {
        static void gameReady();
        static void submitStat(const std::string& name, int32_t value, bool showLeaderboard = true,
                               const std::string& statType = STAT_TYPE_MAX);
        static void openAppPurchasePage(const std::string& packageName);
        static void showAd(double x, double y);
        static void removeAd();
        static void showNextAd();
        static void showMoreGames();
        static void requestPause();
        static void requestResume();
        static void requestQuit();
        static void addEventListener(const std::string& type, ApiListener listener, bool useCapture = false,
                                     int priority = 0, bool useWeakReference = false);
    };

    const std::string& gameId() const { return gameId_; }
    runtime::display::DisplayObject* stage() const { return stage_; }
    const std::vector<ListenerContainer>& activeListeners() const { return activeListeners_; }

    // The class-level flags, for tests.
    static bool gameReadyFlag();
    static bool containerReadyFlag();
    // Tests: every class-level value back to its start.
    static void reset();

private:
    void containerDispatch(const std::string& command, const std::string& gameId, const Arguments* args = nullptr);
    void completeHandshake();
    void disposeInstance();

    struct Registration {
        std::string type;
        ApiListener listener;
        bool useCapture;
        runtime::events::ListenerId id;
    };

    runtime::display::DisplayObject* stage_;
    std::string gameId_;
    std::vector<ListenerContainer> activeListeners_;
    std::vector<Registration> registrations_;
};

} // namespace gameapi
