/*
 * Translates GDK key values and modifier masks into the runtime's codes. map() asks keyCode()
 * about the unmodified key first and about the typed value second, then takes the character from
 * the typed value alone. Zero stands for "none" in both codes throughout.
 */
#include "host/ui/KeyMap.h"

#include "runtime/events/Keyboard.h"

#include <gdk/gdk.h>

namespace host::ui {

namespace K = runtime::events::Keyboard;

runtime::events::KeyModifiers KeyMap::modifiers(unsigned state) {
    return {.control = (state & GDK_CONTROL_MASK) != 0, .shift = (state & GDK_SHIFT_MASK) != 0};
}

uint32_t KeyMap::keyCode(unsigned kv) {
    // Both letter cases land on the same code: c and C are each 2 past the start of their range,
    // so both give 65 + 2 = 67.
    if (kv >= GDK_KEY_a && kv <= GDK_KEY_z) return K::A + (kv - GDK_KEY_a);
    if (kv >= GDK_KEY_A && kv <= GDK_KEY_Z) return K::A + (kv - GDK_KEY_A);
    if (kv >= GDK_KEY_0 && kv <= GDK_KEY_9) return K::NUMBER_0 + (kv - GDK_KEY_0);
    if (kv >= GDK_KEY_F1 && kv <= GDK_KEY_F12) return K::F1 + (kv - GDK_KEY_F1);
    switch (kv) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: return K::ENTER;
    case GDK_KEY_space:
    case GDK_KEY_KP_Space: return K::SPACE;
    case GDK_KEY_Escape: return K::ESCAPE;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab: return K::TAB;
    case GDK_KEY_BackSpace: return K::BACKSPACE;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left: return K::LEFT;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up: return K::UP;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right: return K::RIGHT;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down: return K::DOWN;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R: return K::SHIFT;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R: return K::CONTROL;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up: return K::PAGE_UP;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down: return K::PAGE_DOWN;
    case GDK_KEY_End:
    case GDK_KEY_KP_End: return K::END;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home: return K::HOME;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete: return K::DELETE;
    default: return 0;
    }
}

std::optional<KeyCodes> KeyMap::map(unsigned keyval, unsigned baseKeyval) {
    uint32_t code = keyCode(baseKeyval);
    // Covers layouts where the plain key has no code: if a key types & plain and 1 with Shift,
    // Shift gives 49 from the typed 1, while the plain press stays at 0 with character 38.
    if (!code) code = keyCode(keyval);
    // GDK gives the keypad's Enter no character; it types the same one as the main Enter.
    uint32_t ch = code == K::ENTER ? '\r' : gdk_keyval_to_unicode(keyval);
    // StageView::onKey leaves such a key to GTK.
    if (!code && !ch) return std::nullopt;
    return KeyCodes{code, ch};
}

} // namespace host::ui
