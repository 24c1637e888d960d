#pragma once
// The game object; its play is not built yet.
#include "runtime/display/Sprite.h"

namespace engine {

class DifferenceGame : public runtime::display::Sprite {
public:
    explicit DifferenceGame(runtime::display::DisplayObject* mainObject);
    static DifferenceGame* REFERENCE;
    void ini();
    static void reset() { REFERENCE = nullptr; }
};

} // namespace engine
