/*
 * Turns a menu element into a widget by looking its type up in a fixed table, and hosts that
 * widget as a child of a positioned wrapper. The wrapper keeps the screen and the element, so
 * createItem can run again at any time and build a fresh widget from them. Clicks, disposal and
 * picture export are passed on to the current widget, and do nothing while there is none.
 */
#include "engine/menu/MenuItem.h"

#include "engine/core/Utility.h"
#include "engine/menu/CPMStarItem.h"
#include "engine/menu/CPMStarItem2.h"
#include "engine/menu/CustomBar.h"
#include "engine/menu/CustomButton.h"
#include "engine/menu/CustomButtonWithStates.h"
#include "engine/menu/CustomIndicator.h"
#include "engine/menu/CustomStateButton.h"
#include "engine/menu/ElementReader.h"
#include "engine/menu/FlintEffectItem.h"
#include "engine/menu/GallerySelectorItem.h"
#include "engine/menu/GameElementItem.h"
#include "engine/menu/SceneSelectorItem.h"
#include "engine/menu/SceneViewItem.h"
#include "engine/menu/SharedPictureItem.h"
#include "runtime/core/Log.h"

#include <cmath>

namespace engine::menu {

namespace {
using Maker = MenuItemBasePtr (*)(std::weak_ptr<MenuScreen>, pugi::xml_node);
// Gives every widget class the same function signature: MenuItemBase::make<T> returns a pointer to
// T, which would not fit the table's single Maker type.
template <class T>
MenuItemBasePtr make(std::weak_ptr<MenuScreen> screen, pugi::xml_node element) {
    return MenuItemBase::make<T>(std::move(screen), element);
}
struct Kind {
    std::string_view type;
    Maker maker;
};
// Compared in this order; the first match builds the widget.
constexpr Kind KINDS[] = {
    {"static", &make<MenuItemBase>},
    {"button", &make<CustomButton>},
    {"bar", &make<CustomBar>},
    {"indicator", &make<CustomIndicator>},
    {"stateButton", &make<CustomStateButton>},
    {"stateButton2", &make<CustomButtonWithStates>},
    {"cpmstar", &make<CPMStarItem>},
    {"cpmstar2", &make<CPMStarItem2>},
    {"sceneSelector", &make<SceneSelectorItem>},
    {"sceneViewer", &make<SceneViewItem>},
    {"gameElement", &make<GameElementItem>},
    {"sharedPicture", &make<SharedPictureItem>},
    {"gallerySelector", &make<GallerySelectorItem>},
    {"flintEffect", &make<FlintEffectItem>},
};

// A missing attribute gives 0 silently, while a text that evaluates to NaN or infinity gives 0
// with a log entry.
double position(const pugi::xml_node& element, const char* name) {
    if (!ElementReader::has(element, name)) return 0;
    double v = core::Utility::calculateValue(ElementReader::text(element, name));
    if (std::isfinite(v)) return v;
    runtime::core::Log::write(std::string("MenuItem: the ") + name + " \"" +
                              std::string(ElementReader::text(element, name)) +
                              "\" is no finite number, 0 is taken: " + ElementReader::print(element));
    return 0;
}
} // namespace

MenuItemBasePtr MenuItem::makeWidget(std::string_view type, std::weak_ptr<MenuScreen> screen, pugi::xml_node element) {
    // The match is exact and case-sensitive, so "Button" finds nothing.
    for (const Kind& k : KINDS)
        if (k.type == type) return k.maker(std::move(screen), element);
    return nullptr;
}

std::shared_ptr<MenuItem> MenuItem::create(std::weak_ptr<MenuScreen> screen, pugi::xml_node element) {
    std::shared_ptr<MenuItem> item(new MenuItem(std::move(screen), element));
    item->createItem();
    // Set on the wrapper rather than the widget, so the setting outlasts update(), which replaces
    // only the widget.
    if (ElementReader::text(element, "mouseEnabled") == "false") {
        item->setMouseEnabled(false);
        item->setMouseChildren(false);
    }
    return item;
}

void MenuItem::createItem() {
    // A widget made before is disposed and taken away first.
    if (myItem_) {
        auto old = myItem_;
        // Cleared before dispose, so code that reaches this wrapper meanwhile finds no widget;
        // `old` keeps the widget alive until it is detached.
        myItem_.reset();
        old->dispose();
        if (old->parent() == this) removeChild(old.get());
    }
    // A type outside the table leaves the wrapper empty, where it stands.
    MenuItemBasePtr widget = makeWidget(ElementReader::text(myData_, "type"), screen_, myData_);
    if (!widget) return;
    myItem_ = widget;
    addChild(widget);
    // The wrapper goes where the arithmetic texts `x` and `y` say.
    setPosition(position(myData_, "x"), position(myData_, "y"));
}

bool MenuItem::registerClick(double x, double y) {
    // The copy keeps the widget alive through its own click handler, even if the click rebuilds
    // this item and resets myItem_.
    auto widget = myItem_;
    return widget && widget->registerClick(x, y);
}

void MenuItem::dispose() {
    // The widget stays in myItem_ and among the children, so it can still be drawn until
    // createItem replaces it.
    if (auto widget = myItem_) widget->dispose();
}

std::vector<ImageExport> MenuItem::exportPNG() { return myItem_ ? myItem_->exportPNG() : std::vector<ImageExport>{}; }

} // namespace engine::menu
