#pragma once
// Notifications of a scene for extensions; nothing in the game listens to them.
#include "runtime/events/Event.h"

namespace engine {

class DifferenceEvent : public runtime::events::Event {
public:
    static constexpr const char* FOUND_DIFFERENCE = "founddifference";
    static constexpr const char* SCENE_START = "scenestart";
    static constexpr const char* TIME_LIMIT_REACHED = "timelimitreached";
    static constexpr const char* LAYOUT_CHANGED = "layoutchanged";
    static constexpr const char* MISSED_CLICK = "missedclick";

    explicit DifferenceEvent(std::string type) : Event(std::move(type)) {}
};

} // namespace engine
