#pragma once
// Shows menus in a layer; not built yet.
#include "runtime/display/Sprite.h"

#include <string>

namespace engine::menu {

class MenuScreenManager : public runtime::display::Sprite {
public:
    MenuScreenManager();
    void renderMenu(const std::string& menuName);
    void cleanUp();
};

} // namespace engine::menu
