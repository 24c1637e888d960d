#pragma once
// The widget of the item type "gameElement" (a game element from the asset library); not built yet: it draws nothing and says so.
#include "engine/menu/MenuItemBase.h"

namespace engine::menu {

class GameElementItem : public MenuItemBase {
protected:
    friend class MenuItemBase;
    using MenuItemBase::MenuItemBase;
    void create() override;
};

} // namespace engine::menu
