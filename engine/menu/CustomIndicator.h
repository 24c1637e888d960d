#pragma once
// The widget of the item type "indicator": a text that follows the game state on every frame
// (drawn again only when it changes), or, with `updateOnlyOnce` "true", stays as first drawn.
#include "engine/menu/MenuItemBase.h"

namespace engine::menu {

class CustomIndicator : public MenuItemBase {
public:
    bool keepUpdating() const { return keepUpdating_; }

protected:
    friend class MenuItemBase;
    using MenuItemBase::MenuItemBase;
    void checkStates() override;

    bool keepUpdating_ = true;
};

} // namespace engine::menu
