#include "engine/menu/MenuScreenManager.h"

#include "runtime/core/Log.h"

namespace engine::menu {

MenuScreenManager::MenuScreenManager() { runtime::core::Log::write("MenuScreenManager: created (menus are not built yet)"); }

void MenuScreenManager::renderMenu(const std::string& menuName) {
    runtime::core::Log::write("MenuScreenManager.renderMenu: " + menuName + " (menus are not built yet)");
}

void MenuScreenManager::cleanUp() { runtime::core::Log::write("MenuScreenManager.cleanUp: menus are not built yet"); }

} // namespace engine::menu
