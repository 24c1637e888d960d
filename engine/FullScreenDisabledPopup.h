#pragma once
// The notice shown when full-screen display is refused, on the game object's overlay layer.
// Not built yet: it is an empty container that says so.
#include "runtime/display/Sprite.h"

namespace engine {

class FullScreenDisabledPopup : public runtime::display::Sprite {
public:
    FullScreenDisabledPopup();
};

} // namespace engine
