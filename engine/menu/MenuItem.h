#pragma once
// One `item` element of a menu (or of a scene's imageSet): a positioned wrapper that builds the
// widget of the kind its `type` names, and builds it again when asked (a menu update).
#include "engine/menu/ImageExport.h"
#include "engine/menu/MenuItemBase.h"
#include "runtime/display/Sprite.h"

#include <memory>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

namespace engine::menu {

class MenuScreen;

class MenuItem : public runtime::display::Sprite {
public:
    // Builds the widget at once.
    static std::shared_ptr<MenuItem> create(std::weak_ptr<MenuScreen> screen, pugi::xml_node element);

    // Disposes the widget there is and builds a new one, placed at the evaluated `x` and `y`.
    void createItem();
    void update() { createItem(); }
    bool registerClick(double x, double y);
    void dispose();
    std::vector<ImageExport> exportPNG();

    const pugi::xml_node& myData() const { return myData_; }
    const MenuItemBasePtr& myItem() const { return myItem_; }

    // The widget of an item `type`; null for a type outside the table.
    static MenuItemBasePtr makeWidget(std::string_view type, std::weak_ptr<MenuScreen> screen, pugi::xml_node element);

private:
    MenuItem(std::weak_ptr<MenuScreen> screen, pugi::xml_node element) : screen_(std::move(screen)), myData_(element) {}

    std::weak_ptr<MenuScreen> screen_;
    pugi::xml_node myData_;
    MenuItemBasePtr myItem_;
};

using MenuItemPtr = std::shared_ptr<MenuItem>;

} // namespace engine::menu
