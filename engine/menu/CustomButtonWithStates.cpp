/*
 * Remembers its variable as text and, when a state check finds another text, reads its attributes
 * again and repaints.
 */
#include "engine/menu/CustomButtonWithStates.h"

#include "engine/GameState.h"
#include "engine/menu/ElementReader.h"

namespace engine::menu {

std::string CustomButtonWithStates::valueText(const GameValue& v) {
    if (v.isAbsent()) return "undefined";
    if (v.isNoValue()) return "null";
    return v.toText();
}

void CustomButtonWithStates::finishConstruction() {
    // This already runs checkStates while "undefined" is still remembered, so a variable holding
    // "1" triggers updateItem during construction.
    CustomButton::finishConstruction();
    myVarValue_ = valueText(GameState::get(ElementReader::text(myData_, "varName")));
}

void CustomButtonWithStates::checkStates() {
    CustomButton::checkStates();
    const GameValue v = GameState::get(ElementReader::text(myData_, "varName"));
    // Compared without making the text when the kinds already tell.
    if (v.isText() ? !v.isText(myVarValue_) : valueText(v) != myVarValue_) updateItem();
}

void CustomButtonWithStates::updateItem() {
    // Remembered first, so the next check finds no change. The buttonOut below also clears the
    // hover flag.
    myVarValue_ = valueText(GameState::get(ElementReader::text(myData_, "varName")));
    getDefaultValues();
    buttonOut();
}

} // namespace engine::menu
