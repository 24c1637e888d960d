/*
 * Swaps one MenuScreen for another inside a display layer. renderMenu is the main path: it
 * resolves the name in the document, writes the game state, requests the sound, drops the old
 * screen and only then installs and builds the new one. hide and cleanUp dispose the screen but
 * leave currentMenu_ pointing at it, so it is the next renderMenu that takes it out of the layer.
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

// "menuAppend" must be set before the manager is made; a later change does not reach prefix_.
MenuScreenManager::MenuScreenManager() : prefix_(GameState::getText("menuAppend")) { setVisible(false); }

MenuScreenManager::~MenuScreenManager() = default;

// A screen built from the previous own document holds its own reference to it, so its nodes stay
// valid after the exchange.
void MenuScreenManager::setXML(std::shared_ptr<const pugi::xml_document> document) { ownDocument_ = std::move(document); }

// A ConfigError ends here as a log line and null, which renderMenu turns into an empty node
// instead of failing.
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
    for (pugi::xml_node m : root.children("menu"))
        if (ElementReader::has(m, "id") && ElementReader::text(m, "id") == name) return m;
    // A separate pass, so that an id further down beats a label above it: for "a", a menu labelled
    // "a" followed by one with the id "a" gives the second.
    for (pugi::xml_node m : root.children("menu"))
        if (ElementReader::has(m, "label") && ElementReader::text(m, "label") == name) return m;
    return {};
}

// Both flags are written on each call, so a menu without the attributes clears what an earlier one
// set; the two value keys then keep their old content.
void MenuScreenManager::writeTransitionKeys(const pugi::xml_node& menu) {
    // Present counts, also when empty.
    if (ElementReader::has(menu, "transition")) {
        GameState::set("useCustomTransition", true);
        GameState::set("transitionToUse", std::string(ElementReader::text(menu, "transition")));
    } else {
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
    auto keep = shared_from_this();
    // 1
    if (StatsManager::REFERENCE) StatsManager::REFERENCE->customMetric(menuName, "menuScreens");
    // 2
    currentMenuName_ = menuName;
    // Set before the old screen is disposed, so its exit actions already read the new menu's name.
    GameState::set("currentMenuName", menuName);
    // 3
    const pugi::xml_document* doc = document();
    pugi::xml_node menu = doc ? findMenu(*doc, prefix_ + menuName) : pugi::xml_node();
    if (!menu) Log::write("MenuScreenManager.renderMenu: no menu has the id or label \"" + prefix_ + menuName + "\"; an empty screen is shown");
    // 4
    writeTransitionKeys(menu);
    // 5
    if (ElementReader::has(menu, "menuAudio") && !skipAudio)
        core::ActionManager::doAction("playMenuAudio," + std::string(ElementReader::text(menu, "menuAudio")));
    // 6
    setVisible(true);
    setAlpha(1);
    // 7
    dropCurrentScreen();
    // 8
    auto screen = std::make_shared<MenuScreen>(menu, ownDocument_);
    addChild(screen);
    currentMenu_ = screen;
    // Comes last, so that a load action rendering another menu here finds this screen in
    // currentMenu_ and disposes it; this build then stops at its next disposed_ test.
    screen->renderMenu();
}

// Each round disposes the current screen and checks whether currentMenu_ changed meanwhile.
// Without a nested render the first round ends the loop. If an exit action of A renders B,
// currentMenu_ is B after A's dispose, and a second round drops B.
void MenuScreenManager::dropCurrentScreen() {
    for (int nested = 0; currentMenu_; nested++) {
        if (nested == MAX_NESTED_REPLACEMENTS) {
            Log::write("MenuScreenManager: exit actions kept rendering menus; the screen \"" + currentMenuName_ +
                       "\" is left as it is");
            break;
        }
        MenuScreenPtr screen = currentMenu_;
        // Its exit actions may render a menu here, which installs a screen of its own.
        screen->dispose();
        // A nested render has already taken the screen out of this layer, hence the check of its
        // parent.
        if (screen->parent() == this) removeChild(screen.get());
        if (currentMenu_ == screen) {
            currentMenu_.reset();
            break;
        }
    }
}

void MenuScreenManager::hide() {
    // Hidden before the exit actions run: one that renders a menu makes the layer visible again,
    // and that is not undone.
    setVisible(false);
    // The local pointer holds the screen through dispose, whose exit actions may reset
    // currentMenu_.
    if (auto screen = currentMenu_) screen->dispose();
}

void MenuScreenManager::update() {
    if (auto screen = currentMenu_) screen->update();
}

void MenuScreenManager::cleanUp() {
    if (auto screen = currentMenu_) screen->dispose();
}

std::vector<ImageExport> MenuScreenManager::exportPNGs() {
    return currentMenu_ ? currentMenu_->exportPNGs() : std::vector<ImageExport>{};
}

} // namespace engine::menu
