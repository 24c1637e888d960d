#pragma once
// The widget of the item type "sharedPicture" (a shared scene picture); not built yet: it draws nothing and says so.
#include "engine/menu/MenuItemBase.h"

namespace engine::menu {

class SharedPictureItem : public MenuItemBase {
protected:
    friend class MenuItemBase;
    using MenuItemBase::MenuItemBase;
    void create() override;
};

} // namespace engine::menu
