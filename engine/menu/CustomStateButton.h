#pragma once
// The widget of the item type "stateButton": shows `trueStateText` while its variable is true
// (the text "true", the Boolean true, 1 or "1") and `falseStateText` otherwise; with the action
// "toggleVar" a click flips the variable between the texts "true" and "false".
#include "engine/menu/CustomButton.h"

namespace engine::menu {

class CustomStateButton : public CustomButton {
public:
    void buttonClick() override;

protected:
    friend class MenuItemBase;
    using CustomButton::CustomButton;
    void getBaseText(std::string& out) override;
};

} // namespace engine::menu
