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

    MouseEvent(std::string type, bool bubbles, double stageX, double stageY, bool buttonDown)
        : Event(std::move(type), bubbles), stageX(stageX), stageY(stageY), buttonDown(buttonDown) {}

    double stageX, stageY;
    // The point in the target's own coordinates.
    double localX = 0, localY = 0;
    bool buttonDown;
};

// Key events; `keyCode` follows the runtime's key table (Keyboard.h).
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    KeyboardEvent(std::string type, uint32_t keyCode, uint32_t charCode)
        : Event(std::move(type), true), keyCode(keyCode), charCode(charCode) {}
    uint32_t keyCode;
    uint32_t charCode;
};

// Key codes of the keys the game uses.
namespace Keyboard {
constexpr uint32_t BACKSPACE = 8, TAB = 9, ENTER = 13, SHIFT = 16, CONTROL = 17, ESCAPE = 27, SPACE = 32;
constexpr uint32_t PAGE_UP = 33, PAGE_DOWN = 34, END = 35, HOME = 36;
constexpr uint32_t LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, DELETE = 46;
constexpr uint32_t NUMBER_0 = 48; // '0'..'9' are 48..57
constexpr uint32_t A = 65;        // 'A'..'Z' are 65..90
constexpr uint32_t F1 = 112;      // F1..F12 are 112..123
} // namespace Keyboard

} // namespace runtime::events
