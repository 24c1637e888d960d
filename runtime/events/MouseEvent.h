/*
 * Carries a pointer position in stage pixels and the button state to listeners. Whether the event
 * bubbles is the caller's choice for each event, not derived from the type string.
 */
#pragma once
#include "runtime/events/Event.h"

namespace runtime::events {

// Pointer events; touches arrive as these too.
class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* MOUSE_LEAVE = "mouseLeave";

    // Leaves localX and localY at 0; they hold the target's own coordinates only once assigned
    // after construction.
    MouseEvent(std::string type, bool bubbles, double stageX, double stageY, bool buttonDown)
        : Event(std::move(type), bubbles), stageX(stageX), stageY(stageY), buttonDown(buttonDown) {}

    double stageX, stageY;
    // The point in the target's own coordinates.
    double localX = 0, localY = 0;
    bool buttonDown;
};

} // namespace runtime::events
