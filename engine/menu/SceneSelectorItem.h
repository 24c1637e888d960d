#pragma once
// The widget of the item type "sceneSelector" (the scene selection); not built yet: it draws nothing and says so.
#include "engine/menu/MenuItemBase.h"

namespace engine::menu {

class SceneSelectorItem : public MenuItemBase {
protected:
    friend class MenuItemBase;
    using MenuItemBase::MenuItemBase;
    void create() override;
};

} // namespace engine::menu
