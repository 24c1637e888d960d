#pragma once
// A screen built from one `menu` element (or a scene's `imageSet` element): its items in
// document order, later ones on top, its load action, timers and enter actions; disposing it
// runs its exit actions and ends its timers and items, exactly once.
//
// Building stops as soon as the screen is disposed (an action run while it is built may hide or
// replace it): the remaining items, timers and actions are then skipped.
#include "engine/menu/ImageExport.h"
#include "engine/menu/MenuItem.h"
#include "engine/menu/TimerItem.h"
#include "runtime/core/Disposable.h"
#include "runtime/display/Sprite.h"

#include <memory>
#include <pugixml.hpp>
#include <vector>

namespace engine::menu {

class MenuScreen : public runtime::display::Sprite, public runtime::core::Disposable {
public:
    // Builds nothing yet. `document` keeps the element's document alive when it is not the
    // module's own.
    explicit MenuScreen(pugi::xml_node element, std::shared_ptr<const pugi::xml_document> document = {});
    ~MenuScreen() override;

    void renderMenu();
    // Builds every item again whose `medium` is not "bitmap" (their texts are translated again).
    void update();
    // Offers a click in the screen's coordinates to every item; true when one took it.
    bool registerClick(double x, double y);
    std::vector<ImageExport> exportPNGs();

    const pugi::xml_node& renderData() const { return renderData_; }
    const std::vector<MenuItemPtr>& menuList() const { return menuList_; }
    const std::vector<std::shared_ptr<TimerItem>>& timerList() const { return timerList_; }
    bool active() const { return active_; }

private:
    std::shared_ptr<MenuScreen> selfPtr() { return std::static_pointer_cast<MenuScreen>(shared_from_this()); }
    static void run(std::string_view actionText);
    // Runs the exit actions, then ends the timers and the items.
    void onDispose() override;
    void endTimersAndItems();

    pugi::xml_node renderData_;
    std::shared_ptr<const pugi::xml_document> document_;
    std::vector<MenuItemPtr> menuList_;
    std::vector<std::shared_ptr<TimerItem>> timerList_;
    bool active_ = false;
};

using MenuScreenPtr = std::shared_ptr<MenuScreen>;

} // namespace engine::menu
