#include "engine/menu/GameElementItem.h"

#include "engine/core/ActionManager.h"
#include "engine/core/AssetLibrary.h"
#include "engine/menu/ElementReader.h"

namespace engine::menu {

void GameElementItem::create() {
    MenuItemBase::create();
    myGameElement_ = core::AssetLibrary::getGameElement(std::string(ElementReader::text(myData_, "id")));
    if (myGameElement_) myGameElement_->receiveData(myData_);
    // Raised for handlers of the game's own, before the element is placed (also without one).
    auto keep = self();
    core::ActionManager::doAction("gameElementAddedToStage");
    if (myGameElement_ && !disposed_) addChild(myGameElement_);
}

} // namespace engine::menu
