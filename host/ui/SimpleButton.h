#pragma once
// The host's drawn button: its command's label in white over a dark grey shadow, on a green
// rounded rectangle sized to the label; it shows the hand cursor and runs its command when
// clicked.
#include "host/ui/Command.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"

#include <cstdint>
#include <memory>
#include <string>

namespace host::ui {

class SimpleButton : public runtime::display::Sprite {
public:
    explicit SimpleButton(std::shared_ptr<Command> cmd);

    const std::shared_ptr<Command>& cmd() const { return cmd_; }
    // The click handler: runs the command.
    void onSelect();
    // Stops listening for clicks.
    void dispose();
    // A label: "Arial" 26 in `colour`, not selectable, taking no pointer input, as wide as its text.
    static std::shared_ptr<runtime::text::TextField> createLabel(const std::string& text, uint32_t colour);

    static constexpr uint32_t LABEL_COLOUR = 0xFFFFFF, SHADOW_COLOUR = 0x2D2D2D, OUTLINE_COLOUR = 0x1C501B;

private:
    std::shared_ptr<Command> cmd_;
    runtime::events::ListenerId click_ = 0;
};

} // namespace host::ui
