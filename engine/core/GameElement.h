#pragma once
// A display element with its own timeline that a menu item of type "gameElement" takes from the
// asset library by the item's id and hands its configuration element.
#include "runtime/display/MovieClip.h"

#include <memory>
#include <pugixml.hpp>

namespace engine::core {

class GameElement : public runtime::display::MovieClip {
public:
    using MovieClip::MovieClip;
    // The menu item's element; the base does nothing with it.
    virtual void receiveData(const pugi::xml_node& itemData);
};

using GameElementPtr = std::shared_ptr<GameElement>;

} // namespace engine::core
