#pragma once
// A display layer that shows at most one menu screen at a time: it looks a menu up by name
// (with the layout prefix it copied when it was made), writes the game-state keys that the
// next whole-screen transition reads, asks for the menu's sound, reports the menu to the
// statistics and disposes the screen it replaces or hides.
//
// Hidden from construction until the first renderMenu, hidden again by hide().
//
// An exit action of the replaced screen may render a menu on this same manager: that nested
// screen is disposed too before the new one is installed, so no screen stays alive under it;
// what the nested render wrote (current name, transition keys, sound request, or a hide) stands.
// cleanUp disposes such nested screens too. Exit actions that keep rendering menus here are
// followed for MAX_NESTED_REPLACEMENTS screens; after that their renders show nothing, so that
// every screen the manager made is disposed exactly once.
//
// An exit action that raises never stops the manager: renderMenu still shows the new screen
// and cleanUp still disposes everything, and the error then passes on to the caller.
#include "engine/menu/ImageExport.h"
#include "engine/menu/MenuScreen.h"
#include "runtime/display/Sprite.h"

#include <exception>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace engine::menu {

class MenuScreenManager : public runtime::display::Sprite {
public:
    // Nested renders from exit actions are followed this deep, then the chain is cut.
    static constexpr int MAX_NESTED_REPLACEMENTS = 16;

    MenuScreenManager();
    ~MenuScreenManager() override;

    // `skipTransition` changes nothing here (transitions are the game object's); `skipAudio`
    // leaves out the menu's sound.
    void renderMenu(const std::string& menuName, bool skipTransition = false, bool skipAudio = false);
    // Hides the manager and disposes the current screen, which stays in place, hidden.
    void hide();
    // The current screen builds its non-picture items again.
    void update();
    // Ends the manager's use: disposes the current screen.
    void cleanUp();
    // Later renders read this document instead of the configuration.
    void setXML(std::shared_ptr<const pugi::xml_document> document);
    std::vector<ImageExport> exportPNGs();

    const MenuScreenPtr& currentMenu() const { return currentMenu_; }
    const std::string& currentMenuName() const { return currentMenuName_; }
    const std::string& menuAppend() const { return prefix_; }

    // The first `menu` of the document's root whose `id` is `name`, else the first whose
    // `label` is; an empty node when none is.
    static pugi::xml_node findMenu(const pugi::xml_document& document, const std::string& name);

private:
    const pugi::xml_document* document() const;
    void writeTransitionKeys(const pugi::xml_node& menu);
    // Disposes the current screen and every screen its exit actions render here meanwhile;
    // with `remove`, the last one leaves the manager too (the others' renders removed them).
    // The first error an exit action raised, for the caller to pass on.
    std::exception_ptr disposeScreens(bool remove);

    std::shared_ptr<const pugi::xml_document> ownDocument_;
    std::string prefix_;
    std::string currentMenuName_;
    MenuScreenPtr currentMenu_;
    // Above 0 while renders from exit actions are refused.
    int refusingRenders_ = 0;
};

} // namespace engine::menu
