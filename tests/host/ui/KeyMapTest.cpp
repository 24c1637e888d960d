/*
 * Feeds fixed inputs to KeyMap and compares what comes back. The first two tests pass a GDK key
 * value together with the value the same key has without Shift, and expect a runtime key code and
 * a character code, or nothing at all. The third passes a modifier mask and expects two flags.
 * Table rows run under their own name, so a failure says which row it belongs to.
 */
#include "host/ui/KeyMap.h"

#include "runtime/events/Keyboard.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

namespace host::ui {
namespace {

namespace K = runtime::events::Keyboard;

struct KeyCase {
    const char* name;
    // The base value picks the key code and the typed value the character: Shift+1 arrives as
    // exclam with base 1 and gives the code of 1 with '!'.
    unsigned keyval, baseKeyval;
    uint32_t keyCode, charCode;
};

TEST(KeyMapTest, MapsKeysToRuntimeCodes) {
    const KeyCase cases[] = {
        {"lower-case letter", GDK_KEY_a, GDK_KEY_a, K::A, 'a'},
        {"upper-case letter has the same key code", GDK_KEY_Z, GDK_KEY_z, K::A + 25, 'Z'},
        {"caps lock: letter without a lower-case base", GDK_KEY_Q, GDK_KEY_Q, K::A + 16, 'Q'},
        {"digit", GDK_KEY_7, GDK_KEY_7, K::NUMBER_0 + 7, '7'},
        {"shifted digit keeps the digit's code", GDK_KEY_exclam, GDK_KEY_1, K::NUMBER_0 + 1, '!'},
        {"Enter", GDK_KEY_Return, GDK_KEY_Return, K::ENTER, 13},
        {"keypad Enter", GDK_KEY_KP_Enter, GDK_KEY_KP_Enter, K::ENTER, 13},
        {"Space", GDK_KEY_space, GDK_KEY_space, K::SPACE, ' '},
        {"Escape", GDK_KEY_Escape, GDK_KEY_Escape, K::ESCAPE, 27},
        {"Tab", GDK_KEY_Tab, GDK_KEY_Tab, K::TAB, 9},
        {"Shift+Tab", GDK_KEY_ISO_Left_Tab, GDK_KEY_Tab, K::TAB, 0},
        {"Backspace", GDK_KEY_BackSpace, GDK_KEY_BackSpace, K::BACKSPACE, 8},
        {"Left", GDK_KEY_Left, GDK_KEY_Left, K::LEFT, 0},
        {"Up", GDK_KEY_Up, GDK_KEY_Up, K::UP, 0},
        {"Right", GDK_KEY_Right, GDK_KEY_Right, K::RIGHT, 0},
        {"Down", GDK_KEY_Down, GDK_KEY_Down, K::DOWN, 0},
        {"F1", GDK_KEY_F1, GDK_KEY_F1, K::F1, 0},
        {"F12", GDK_KEY_F12, GDK_KEY_F12, K::F1 + 11, 0},
        {"Shift", GDK_KEY_Shift_L, GDK_KEY_Shift_L, K::SHIFT, 0},
        {"a character key with no code of its own", GDK_KEY_comma, GDK_KEY_comma, 0, ','},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto codes = KeyMap::map(c.keyval, c.baseKeyval);
        // Ends the whole test on an empty result, because the next lines dereference it.
        ASSERT_TRUE(codes.has_value());
        EXPECT_EQ(codes->keyCode, c.keyCode);
        EXPECT_EQ(codes->charCode, c.charCode);
    }
}

TEST(KeyMapTest, KeyWithNeitherCodeNorCharacterGivesNothing) {
    // Nothing is returned only when both halves are missing: comma has key code 0 and Shift has
    // character 0, yet both still give a result.
    EXPECT_FALSE(KeyMap::map(GDK_KEY_Super_L, GDK_KEY_Super_L).has_value());
}

TEST(KeyMapTest, ControlAndShiftComeFromTheModifierMask) {
    const struct {
        const char* name;
        unsigned state;
        bool control, shift;
    } cases[] = {
        {"none", 0, false, false},
        {"Control", GDK_CONTROL_MASK, true, false},
        {"Shift", GDK_SHIFT_MASK, false, true},
        {"both", GDK_CONTROL_MASK | GDK_SHIFT_MASK, true, true},
        {"Caps Lock and Alt are neither", GDK_LOCK_MASK | GDK_MOD1_MASK, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = KeyMap::modifiers(c.state);
        EXPECT_EQ(m.control, c.control);
        EXPECT_EQ(m.shift, c.shift);
    }
}

} // namespace
} // namespace host::ui
