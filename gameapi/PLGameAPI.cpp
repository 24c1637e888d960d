/*
 * Connects the game with its host. Each side reports ready through class-wide flags, and whichever
 * comes second sets off the handshake; from then on commands leave through the host's callback and
 * host messages come in as PLGameEvents. `create()` must come before anything that uses
 * `getInstance()`, and one instance is published at a time. Listeners are kept in two lists:
 * `registrations_` holds the dispatcher ids needed for removal, `activeListeners_` what disposal
 * has to undo.
 */
#include "gameapi/PLGameAPI.h"

#include "runtime/core/Log.h"

#include <algorithm>
#include <stdexcept>

namespace gameapi {

using events::PLGameEvent;
using runtime::core::Log;

namespace {
// Kept outside the instance because the host may report ready before `create()` has run.
// `dispose()` drops only the instance; `reset()` clears the flags and the callback as well.
struct ClassState {
    bool isGameReady = false;
    bool isContainerReady = false;
    ContainerCallback containerCallback;
    std::shared_ptr<PLGameAPI> instance;
    bool isCreating = false;
};
// Built on first use, so it is also ready for calls made while other static objects are being
// initialized.
ClassState& cls() {
    static ClassState s;
    return s;
}

const char* const NOTIFICATIONS[] = {PLGameEvent::GAME_PAUSING, PLGameEvent::GAME_RESUMED,
                                     PLGameEvent::MORE_GAMES_SHOWING, PLGameEvent::MORE_GAMES_DISMISSED,
                                     PLGameEvent::GAME_QUITTING};
} // namespace

PLGameAPI::PLGameAPI(runtime::display::DisplayObject* stage, std::string gameId) {
    // std::make_shared needs a constructor it can call, so this flag, set only inside `create()`,
    // is what refuses direct construction.
    if (!cls().isCreating) throw std::runtime_error("Initialize PLGameAPI with PLGameAPI.create(Stage,gameId).");
    gameId_ = std::move(gameId);
    stage_ = stage;
}

PLGameAPI::~PLGameAPI() = default;

bool PLGameAPI::gameReadyFlag() { return cls().isGameReady; }
bool PLGameAPI::containerReadyFlag() { return cls().isContainerReady; }
void PLGameAPI::reset() { cls() = ClassState{}; }

// ---- creation ----

std::shared_ptr<PLGameAPI> PLGameAPI::create(runtime::display::DisplayObject* stage, const std::string& gameId) {
    if (cls().instance) throw std::runtime_error("PLGameAPI Already Initialized.");
    cls().isCreating = true;
    std::shared_ptr<PLGameAPI> api;
    try {
        api = std::make_shared<PLGameAPI>(stage, gameId);
    } catch (...) {
        // Lowered on failure too; otherwise direct construction would be let through after a
        // failed `create()`.
        cls().isCreating = false;
        throw;
    }
    cls().isCreating = false;
    cls().instance = api;
    return api;
}

PLGameAPI& PLGameAPI::getInstance() {
    if (!cls().instance) throw std::runtime_error("PLGameAPI Not initialized; call create(Stage,gameId).");
    return *cls().instance;
}

// ---- the host's entry points ----

void PLGameAPI::containerReady(ContainerCallback callback) {
    // Stored before the handshake, which already sends its first command through this callback.
    cls().containerCallback = std::move(callback);
    cls().isContainerReady = true;
    // If the game was ready first, its `gameReady()` only set the flag and the handshake runs
    // here; in the opposite order it runs in `gameReady()`. An instance must exist by then, or
    // `getInstance()` throws.
    if (cls().isGameReady) getInstance().completeHandshake();
}

void PLGameAPI::onContainerMessage(const std::string& message, const Arguments& args) {
    Log::write("on container message:" + message + "/" + std::to_string(args.size()));
    if (!cls().isGameReady) {
        Log::write("container msg ignored, game not ready.");
        return;
    }
    // Only the listed messages become events, under the same name; others end here after the log
    // line above.
    for (const char* n : NOTIFICATIONS) {
        if (message != n) continue;
        PLGameEvent e(message);
        getInstance().dispatchEvent(e);
        return;
    }
}

void PLGameAPI::dispose() {
    if (!cls().instance) return;
    // The instance stays alive until its own disposal is over.
    std::shared_ptr<PLGameAPI> api = cls().instance;
    api->disposeInstance();
    cls().instance.reset();
}

void PLGameAPI::disposeInstance() {
    while (!activeListeners_.empty()) {
        // Copied and taken off the list before it is undone, so each pass shortens the list and
        // the references `record.dispose()` passes on stay valid throughout the removal.
        ListenerContainer record = activeListeners_.back();
        activeListeners_.pop_back();
        record.dispose();
    }
    activeListeners_.shrink_to_fit();
}

// ---- handshake and commands ----

bool PLGameAPI::isContainerReady() const { return cls().isContainerReady; }

void PLGameAPI::gameReady() {
    // Repeated calls do nothing, so the game's side sets off the handshake at most once.
    if (cls().isGameReady) return;
    cls().isGameReady = true;
    if (cls().isContainerReady) completeHandshake();
}

void PLGameAPI::completeHandshake() {
    PLGameEvent ready(PLGameEvent::CONTAINER_READY);
    // The game's own listeners hear of the ready container before the host gets the ready command,
    // so commands they send from the event reach the host first.
    dispatchEvent(ready);
    containerDispatch(CMD_GAME_READY, gameId_);
}

void PLGameAPI::containerDispatch(const std::string& command, const std::string& gameId, const Arguments* args) {
    // Every command passes through here, so any of them sent before `containerReady()` throws. An
    // empty callback is accepted, and the command is then only logged.
    if (!cls().isContainerReady) throw std::runtime_error("API not ready; wait for PLGameEvent.CONTAINER_READY.");
    static const Arguments none;
    const Arguments& list = args ? *args : none;
    Log::write("**dispatch internal:" + command);
    // The host may dispose the interface from inside the call, replacing the callback too.
    ContainerCallback callback = cls().containerCallback;
    if (callback) callback(command, gameId, list);
}

void PLGameAPI::submitStat(const std::string& name, int32_t value, bool showLeaderboard, const std::string& statType) {
    // Checked before the container is, so a wrong type is reported even while the host is not
    // ready.
    if (statType != STAT_TYPE_MAX && statType != STAT_TYPE_MIN && statType != STAT_TYPE_REPLACE)
        throw std::runtime_error(
            "Invalid stat type.  Valid types are PLGameAPI.STAT_TYPE_MIN, PLGameAPI.STAT_TYPE_MAX, "
            "PLGameAPI.STAT_TYPE_REPLACE");
    // The host receives these by position: name, value, leaderboard flag, type.
    Arguments args{name, engine::GameValue(value), showLeaderboard, statType};
    containerDispatch(CMD_RECEIVE_STAT, gameId_, &args);
}

void PLGameAPI::openAppPurchagePage(const std::string& packageName) {
    Arguments args{packageName};
    containerDispatch(CMD_OPEN_APP_PURCHASE_PAGE, gameId_, &args);
}

void PLGameAPI::showAd(double x, double y) {
    Arguments args{x, y};
    containerDispatch(CMD_SHOW_AD, gameId_, &args);
}

void PLGameAPI::removeAd() {
    Arguments none;
    containerDispatch(CMD_REMOVE_AD, gameId_, &none);
}

void PLGameAPI::showNextAd() {
    Arguments none;
    containerDispatch(CMD_SHOW_NEXT_AD, gameId_, &none);
}

// Without an argument list the host gets an empty one, the same as the explicit empty lists above.
void PLGameAPI::showMoreGames() { containerDispatch(CMD_SHOW_MORE_GAMES, gameId_); }
void PLGameAPI::requestPause() { containerDispatch(CMD_PAUSE_GAME, gameId_); }
void PLGameAPI::requestResume() { containerDispatch(CMD_RESUME_GAME, gameId_); }
void PLGameAPI::requestQuit() { containerDispatch(CMD_QUIT_GAME, gameId_); }

// ---- listeners ----

void PLGameAPI::addEventListener(const std::string& type, ApiListener listener, bool useCapture, int priority,
                                 bool useWeakReference) {
    bool registered = std::any_of(registrations_.begin(), registrations_.end(), [&](const Registration& r) {
        return r.type == type && r.listener == listener && r.useCapture == useCapture;
    });
    // Like every dispatcher, one registration per listener, type and phase.
    if (!registered && listener) {
        runtime::events::Listener call;
        if (useWeakReference)
            call = [weak = std::weak_ptr<const runtime::events::Listener>(listener)](runtime::events::Event& e) {
                if (auto fn = weak.lock()) (*fn)(e);
            };
        else
            call = [listener](runtime::events::Event& e) { (*listener)(e); };
        // The wrapper is a new function object that cannot be matched with the caller's listener,
        // so the returned id is stored as the only means of removing it.
        auto id = EventDispatcher::addEventListener(type, std::move(call), useCapture, priority);
        registrations_.push_back({type, listener, useCapture, id});
    }
    // Recorded even when nothing new was registered. Adding the same listener twice gives one
    // registration and two records; a single removal drops both records, and on disposal the
    // second record finds nothing left to remove.
    activeListeners_.emplace_back(this, type, listener, useCapture);
}

void PLGameAPI::removeEventListener(const std::string& type, const ApiListener& listener, bool useCapture) {
    removeSuperListener(type, listener, useCapture);
    std::erase_if(activeListeners_, [&](const ListenerContainer& c) { return c.equals(type, listener, useCapture); });
}

// Leaves `activeListeners_` alone, because disposal comes through here while it is working through
// that list.
void PLGameAPI::removeSuperListener(const std::string& type, const ApiListener& listener, bool useCapture) {
    std::erase_if(registrations_, [&](const Registration& r) {
        if (r.type != type || r.listener != listener || r.useCapture != useCapture) return false;
        EventDispatcher::removeEventListener(r.id);
        return true;
    });
}

// ---- class-level forms ----

void PLGameAPI::Class::gameReady() { getInstance().gameReady(); }
// The class-level forms look up the published instance on each call, so they throw before
// `create()` and after `dispose()`.
void PLGameAPI::Class::submitStat(const std::string& name, int32_t value, bool showLeaderboard,
                                  const std::string& statType) {
    getInstance().submitStat(name, value, showLeaderboard, statType);
}
void PLGameAPI::Class::openAppPurchasePage(const std::string& packageName) {
    getInstance().openAppPurchagePage(packageName);
}
void PLGameAPI::Class::showAd(double x, double y) { getInstance().showAd(x, y); }
void PLGameAPI::Class::removeAd() { getInstance().removeAd(); }
void PLGameAPI::Class::showNextAd() { getInstance().showNextAd(); }
void PLGameAPI::Class::showMoreGames() { getInstance().showMoreGames(); }
void PLGameAPI::Class::requestPause() { getInstance().requestPause(); }
void PLGameAPI::Class::requestResume() { getInstance().requestResume(); }
void PLGameAPI::Class::requestQuit() { getInstance().requestQuit(); }
void PLGameAPI::Class::addEventListener(const std::string& type, ApiListener listener, bool useCapture, int priority,
                                        bool useWeakReference) {
    getInstance().addEventListener(type, std::move(listener), useCapture, priority, useWeakReference);
}

} // namespace gameapi
