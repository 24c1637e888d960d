#pragma once
// The widget of the item type "stateButton2": a button that reads its attributes and its
// matching `state` children again whenever its variable changes, and repaints in its normal
// look (colour, picture, opacity, shadow).
#include "engine/menu/CustomButton.h"

#include <string>

namespace engine::menu {

class CustomButtonWithStates : public CustomButton {
public:
    const std::string& myVarValue() const { return myVarValue_; }

    // The text a value is remembered by: a Boolean as "true" or "false", a number as its
    // digits, an unset value as "undefined", a value-less one as "null".
    static std::string valueText(const GameValue& v);

protected:
    friend class MenuItemBase;
    using CustomButton::CustomButton;
    void finishConstruction() override;
    void checkStates() override;
    void updateItem();

    std::string myVarValue_ = "undefined";
};

} // namespace engine::menu
