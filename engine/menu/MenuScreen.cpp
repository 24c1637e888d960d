#include "engine/menu/MenuScreen.h"

#include "engine/core/ActionManager.h"
#include "engine/menu/ElementReader.h"

namespace engine::menu {

MenuScreen::MenuScreen(pugi::xml_node element, std::shared_ptr<const pugi::xml_document> document)
    : renderData_(element), document_(std::move(document)) {}

MenuScreen::~MenuScreen() = default;

void MenuScreen::run(std::string_view actionText) { core::ActionManager::doAction(actionText); }

void MenuScreen::renderMenu() {
    auto keep = selfPtr();
    active_ = true;
    // Without an element the screen stays empty.
    if (!renderData_) return;
    // The items in document order, each on top of the ones before.
    for (pugi::xml_node element : renderData_.children("item")) {
        if (disposed()) return;
        MenuItemPtr item = MenuItem::create(keep, element);
        menuList_.push_back(item);
        addChild(item);
    }
    // Then the load action, the timers and the enter actions, unless an action disposed the screen meanwhile.
    if (disposed()) return;
    if (ElementReader::has(renderData_, "onLoadAction")) run(ElementReader::text(renderData_, "onLoadAction"));
    for (pugi::xml_node element : renderData_.children("timer")) {
        if (disposed()) return;
        timerList_.push_back(TimerItem::create(element));
    }
    for (pugi::xml_node element : renderData_.children("enterAction")) {
        if (disposed()) return;
        run(ElementReader::text(element, "action"));
    }
}

void MenuScreen::onDispose() {
    auto keep = selfPtr();
    active_ = false;
    // Timers and items end even when an exit action fails, so nothing of the screen keeps running.
    struct EndAfterExitActions {
        MenuScreen& screen;
        ~EndAfterExitActions() { screen.endTimersAndItems(); }
    } end{*this};
    for (pugi::xml_node element : renderData_.children("exitAction")) run(ElementReader::text(element, "action"));
}

void MenuScreen::endTimersAndItems() {
    // The timers, the last made first.
    auto timers = std::move(timerList_);
    timerList_.clear();
    for (auto it = timers.rbegin(); it != timers.rend(); ++it) (*it)->dispose();
    // Then the items, likewise; they stay drawn, the owner removes or hides the screen.
    auto items = std::move(menuList_);
    menuList_.clear();
    for (auto it = items.rbegin(); it != items.rend(); ++it) (*it)->dispose();
}

void MenuScreen::update() {
    auto items = menuList_;
    for (auto& item : items) {
        if (disposed()) return;
        if (ElementReader::text(item->myData(), "medium") != "bitmap") item->update();
    }
}

bool MenuScreen::registerClick(double x, double y) {
    auto keep = selfPtr();
    auto items = menuList_;
    bool taken = false;
    for (auto& item : items) {
        // An item's action may dispose this screen: its items then take no more clicks.
        if (disposed()) break;
        if (item->registerClick(x, y)) taken = true;
    }
    return taken;
}

std::vector<ImageExport> MenuScreen::exportPNGs() {
    std::vector<ImageExport> out;
    for (auto& item : menuList_)
        for (auto& e : item->exportPNG()) out.push_back(std::move(e));
    return out;
}

} // namespace engine::menu
