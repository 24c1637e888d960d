#pragma once
// The widget of the item type "sceneViewer" (the scene viewer); not built yet: it draws nothing and says so.
#include "engine/menu/MenuItemBase.h"

namespace engine::menu {

class SceneViewItem : public MenuItemBase {
protected:
    friend class MenuItemBase;
    using MenuItemBase::MenuItemBase;
    void create() override;
};

} // namespace engine::menu
