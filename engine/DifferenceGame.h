#pragma once
// The game object; its play is not built yet.
#include "engine/menu/MenuScreenManager.h"
#include "runtime/display/Sprite.h"

#include <memory>

namespace engine {

class DifferenceGame : public runtime::display::Sprite {
public:
    explicit DifferenceGame(runtime::display::DisplayObject* mainObject);
    static DifferenceGame* REFERENCE;
    void ini();
    // The manager of the game's menus; while it is visible a menu covers the game.
    std::shared_ptr<menu::MenuScreenManager> menuScreenManager;
    static void reset() { REFERENCE = nullptr; }
};

} // namespace engine
