#pragma once
// The event through which the game's host interface tells the engine what the host said. It
// carries its type only.
#include "gameapi/PLGameProtocol.h"
#include "runtime/events/Event.h"

#include <memory>
#include <string>

namespace gameapi::events {

class PLGameEvent : public runtime::events::Event {
public:
    static constexpr const char* CONTAINER_READY = PLGAMEAPI_CONTAINER_CONTAINER_READY;
    static constexpr const char* GAME_PAUSING = PLGAMEAPI_CONTAINER_GAME_PAUSING;
    static constexpr const char* GAME_RESUMED = PLGAMEAPI_CONTAINER_GAME_RESUMED;
    static constexpr const char* GAME_QUITTING = PLGAMEAPI_CONTAINER_GAME_QUITTING;
    static constexpr const char* MORE_GAMES_SHOWING = PLGAMEAPI_CONTAINER_MORE_GAMES_SHOWING;
    static constexpr const char* MORE_GAMES_DISMISSED = PLGAMEAPI_CONTAINER_MORE_GAMES_DISMISSED;

    explicit PLGameEvent(std::string type, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles), cancelable_(cancelable) {}

    bool cancelable() const { return cancelable_; }
    // A new event of the same type, bubbles and cancelable.
    std::unique_ptr<PLGameEvent> clone() const;
    // [PLGameEvent type="..." bubbles=false cancelable=false eventPhase=0]
    std::string toString() const;

private:
    bool cancelable_;
};

} // namespace gameapi::events
