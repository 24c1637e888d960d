#include "engine/menu/CustomStateButton.h"

#include "engine/GameState.h"
#include "engine/core/ActionManager.h"
#include "engine/menu/ElementReader.h"

namespace engine::menu {

using core::ActionManager;

void CustomStateButton::getBaseText(std::string& out) {
    const GameValue v = GameState::get(ElementReader::text(myData_, "varName"));
    bool on = v.looseEquals(GameValue("true")) || v.looseEquals(GameValue(true));
    // As written: translation and placeholders follow in setText.
    out.assign(ElementReader::text(myData_, on ? "trueStateText" : "falseStateText"));
}

void CustomStateButton::buttonClick() {
    // The action may dispose this button's screen; the remaining steps still run.
    auto keep = self();
    const pugi::xml_node element = myData_;
    // Disabled: only the click sound.
    if (!active_) {
        // A disabled button sounds and stops here; an active one sounds last, after its text is
        // updated.
        if (makesSounds()) ActionManager::doAction("buttonClickSound");
        return;
    }
    // "toggleVar" flips the variable between the texts "true" and "false"; any other action runs as written.
    const std::string_view action = ElementReader::text(element, "action");
    if (action == "toggleVar") {
        const std::string_view key = ElementReader::text(element, "varName");
        // Whatever is not the text "true", an unset variable included, becomes "true"; a further
        // click then makes it "false".
        GameState::set(key, GameState::get(key).isText("true") ? "false" : "true");
    } else {
        ActionManager::doAction(std::string(action));
    }
    // The new text shows at once.
    setText();
    // 4
    if (makesSounds()) ActionManager::doAction("buttonClickSound");
}

} // namespace engine::menu
