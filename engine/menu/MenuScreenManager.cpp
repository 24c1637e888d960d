/*
 * Swaps the screens of a display layer by menu name. A render records the name and the transition
 * keys, asks for the sound, disposes the current screen, then installs and builds the new one.
 * Actions may call back into the same manager while this runs, so disposal compares currentMenu_
 * before and after to notice a screen installed meanwhile. Errors from exit actions are held as an
 * exception_ptr until the new screen is in place.
 */
#include "engine/menu/MenuScreenManager.h"

#include "engine/GameState.h"
#include "engine/StatsManager.h"
#include "engine/core/ActionManager.h"
#include "engine/core/DataXML.h"
#include "engine/core/NumberText.h"
#include "engine/menu/ElementReader.h"
#include "runtime/core/Log.h"

namespace engine::menu {

using runtime::core::Log;

MenuScreenManager::MenuScreenManager() : prefix_(GameState::getText("menuAppend")) { setVisible(false); }

MenuScreenManager::~MenuScreenManager() = default;

void MenuScreenManager::setXML(std::shared_ptr<const pugi::xml_document> document) {
    ownDocument_ = std::move(document);
}

const pugi::xml_document* MenuScreenManager::document() const {
    if (ownDocument_) return ownDocument_.get();
    try {
        return &core::DataXML::xml();
    } catch (const core::ConfigError& e) {
        Log::write(std::string("MenuScreenManager: no configuration to read menus from: ") + e.what());
        return nullptr;
    }
}

pugi::xml_node MenuScreenManager::findMenu(const pugi::xml_document& document, const std::string& name) {
    pugi::xml_node root = document.document_element();
    // Two full passes, so an id wins over a label wherever it stands: if the first menu is
    // labelled "main" and the third has the id "main", the third is returned.
    for (pugi::xml_node m : root.children("menu"))
        if (ElementReader::has(m, "id") && ElementReader::text(m, "id") == name) return m;
    for (pugi::xml_node m : root.children("menu"))
        if (ElementReader::has(m, "label") && ElementReader::text(m, "label") == name) return m;
    return {};
}

void MenuScreenManager::writeTransitionKeys(const pugi::xml_node& menu) {
    // Present counts, also when empty.
    if (ElementReader::has(menu, "transition")) {
        GameState::set("useCustomTransition", true);
        GameState::set("transitionToUse", std::string(ElementReader::text(menu, "transition")));
    } else {
        // transitionToUse keeps its earlier value here, so only the flag tells whether it counts.
        GameState::set("useCustomTransition", false);
    }
    if (ElementReader::has(menu, "transitionTime")) {
        GameState::set("useCustomTransitionTime", true);
        // NaN included: the transition player then completes on its first frame.
        GameState::set("customTransitionTime", core::NumberText::parse(ElementReader::text(menu, "transitionTime")));
    } else {
        GameState::set("useCustomTransitionTime", false);
    }
}

void MenuScreenManager::renderMenu(const std::string& menuName, bool skipTransition, bool skipAudio) {
    (void)skipTransition;
    // Checked before anything is written, so a refused render leaves the name, the keys and the
    // visibility as they were.
    if (refusingRenders_ > 0) {
        Log::write("MenuScreenManager: exit actions kept rendering menus; \"" + menuName + "\" is not shown");
        return;
    }
    auto keep = shared_from_this();
    // The usage metric, for every call.
    if (StatsManager::REFERENCE) StatsManager::REFERENCE->customMetric(menuName, "menuScreens");
    currentMenuName_ = menuName;
    GameState::set("currentMenuName", menuName);
    // The element: by id, else by label, with the layout prefix.
    const pugi::xml_document* doc = document();
    // With the prefix "wide_" and the name "main", the menu looked up is "wide_main", while the
    // recorded name stays "main".
    pugi::xml_node menu = doc ? findMenu(*doc, prefix_ + menuName) : pugi::xml_node();
    if (!menu)
        Log::write("MenuScreenManager.renderMenu: no menu has the id or label \"" + prefix_ + menuName +
                   "\"; an empty screen is shown");
    writeTransitionKeys(menu);
    if (ElementReader::has(menu, "menuAudio") && !skipAudio)
        core::ActionManager::doAction("playMenuAudio," + std::string(ElementReader::text(menu, "menuAudio")));
    // Shown before the old screen's exit actions run, so a hide() called by one of them still
    // holds afterwards.
    setVisible(true);
    setAlpha(1);
    // The old screen goes (its exit actions run) before the new one is built.
    const std::exception_ptr exitError = disposeScreens(true);
    auto screen = std::make_shared<MenuScreen>(menu, ownDocument_);
    addChild(screen);
    // Set before the build, so an action that renders another menu during it finds this screen and
    // disposes it, which stops the build.
    currentMenu_ = screen;
    try {
        screen->renderMenu();
    } catch (const std::exception& e) {
        if (!exitError) throw;
        // The exit action's error passes on; this later one is not lost either.
        Log::write("MenuScreenManager: building the menu \"" + menuName + "\" failed too: " + e.what());
    }
    if (exitError) std::rethrow_exception(exitError);
}

std::exception_ptr MenuScreenManager::disposeScreens(bool remove) {
    std::exception_ptr firstError;
    bool refusing = false;
    for (int disposed = 0; currentMenu_; disposed++) {
        // The first 16 screens may each bring a successor; refusal starts before the 17th is
        // disposed, so its exit actions can install nothing and the loop ends.
        if (disposed == MAX_NESTED_REPLACEMENTS && !refusing) {
            Log::write("MenuScreenManager: exit actions kept rendering menus; after " + std::to_string(disposed) +
                       " screens no more are shown here");
            refusing = true;
            refusingRenders_++;
        }
        MenuScreenPtr screen = currentMenu_;
        // Its exit actions may render a menu here, which installs a screen of its own.
        try {
            screen->dispose();
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
        // A different screen here means that a nested render replaced this one and already removed
        // it, so the successor is disposed next.
        if (currentMenu_ != screen) continue;
        if (remove) {
            if (screen->parent() == this) removeChild(screen.get());
            currentMenu_.reset();
        }
        break;
    }
    if (refusing) refusingRenders_--;
    return firstError;
}

void MenuScreenManager::hide() {
    // Hidden first, because a menu rendered by an exit action makes the manager visible again with
    // its new screen.
    setVisible(false);
    if (auto screen = currentMenu_) screen->dispose();
}

void MenuScreenManager::update() {
    if (auto screen = currentMenu_) screen->update();
}

void MenuScreenManager::cleanUp() {
    auto keep = shared_from_this();
    if (const std::exception_ptr error = disposeScreens(false)) std::rethrow_exception(error);
}

std::vector<ImageExport> MenuScreenManager::exportPNGs() {
    return currentMenu_ ? currentMenu_->exportPNGs() : std::vector<ImageExport>{};
}

} // namespace engine::menu
