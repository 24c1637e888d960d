#pragma once
// GDK key values to the runtime's key codes (runtime::events::Keyboard) and character codes.
#include "runtime/events/KeyboardEvent.h"

#include <cstdint>
#include <optional>

namespace host::ui {

struct KeyCodes {
    uint32_t keyCode = 0;
    uint32_t charCode = 0;
    bool operator==(const KeyCodes&) const = default;
};

class KeyMap {
public:
    // `keyval` is what the key typed (with Shift etc.), `baseKeyval` the same key without any
    // modifier: the key code follows the key ('a' and 'A' are both 65, Shift+1 is 49), the
    // character code follows what was typed. A key with no code of its own that types a
    // character comes with key code 0; a key with neither gives nothing.
    static std::optional<KeyCodes> map(unsigned keyval, unsigned baseKeyval);
    // The key code of one key value, 0 when the runtime has none for it.
    static uint32_t keyCode(unsigned keyval);
    // The Control and Shift state of a GDK modifier mask (other modifiers do not count).
    static runtime::events::KeyModifiers modifiers(unsigned state);
};

} // namespace host::ui
