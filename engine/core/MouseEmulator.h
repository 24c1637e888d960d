#pragma once
// The keyboard-driven emulated pointer; not built yet.
#include "runtime/display/Sprite.h"

namespace engine::core {

class MouseEmulator : public runtime::display::Sprite {
public:
    MouseEmulator();
};

} // namespace engine::core
