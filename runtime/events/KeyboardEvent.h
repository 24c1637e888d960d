#pragma once
#include "runtime/events/Event.h"
#include "runtime/events/Keyboard.h"

#include <cstdint>

namespace runtime::events {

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

} // namespace runtime::events
