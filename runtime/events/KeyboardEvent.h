#pragma once
#include "runtime/events/Event.h"
#include "runtime/events/Keyboard.h"

#include <cstdint>

namespace runtime::events {

// The modifier keys held during a key event.
struct KeyModifiers {
    bool control = false;
    bool shift = false;
};

// Key events; `keyCode` follows the runtime's key table (Keyboard.h).
class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    KeyboardEvent(std::string type, uint32_t keyCode, uint32_t charCode, KeyModifiers modifiers = {})
        : Event(std::move(type), true), keyCode(keyCode), charCode(charCode), ctrlKey(modifiers.control),
          shiftKey(modifiers.shift) {}
    uint32_t keyCode;
    uint32_t charCode;
    // Whether Control and Shift were held.
    bool ctrlKey;
    bool shiftKey;
};

} // namespace runtime::events
