#pragma once
// The widget of the item type "gameElement": shows the game element that the asset library holds
// under the item's `id`, after handing it the item's element. The library keeps one element per
// name, so showing it here takes it from any other item that showed it. With no element
// registered under the name the item shows only its own media.
#include "engine/core/GameElement.h"
#include "engine/menu/MenuItemBase.h"

namespace engine::menu {

class GameElementItem : public MenuItemBase {
public:
    const core::GameElementPtr& myGameElement() const { return myGameElement_; }

protected:
    friend class MenuItemBase;
    using MenuItemBase::MenuItemBase;
    void create() override;

private:
    core::GameElementPtr myGameElement_;
};

} // namespace engine::menu
