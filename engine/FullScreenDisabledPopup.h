#pragma once
// The notice shown when full-screen display is refused, on the game object's overlay layer: it
// dims the game, says that full screen is not allowed here, offers the game's link (a label to
// click and the address as text to copy) and closes with its close button. While it is shown
// it takes every click over the game; it gives its parent's pointer settings back when it
// closes (the last of several stacked notices does, whatever order they close in).
#include "runtime/display/Sprite.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/text/TextField.h"

#include <memory>

namespace engine {

class FullScreenDisabledPopup : public runtime::display::Sprite {
public:
    static constexpr double BOX_WIDTH = 500, BOX_HEIGHT = 250, MARGIN = 6;

    // The notice builds itself when it reaches the stage.
    FullScreenDisabledPopup();

    // Opens the game's link through the game's action table.
    void visitPl();
    // Gives the parent its pointer settings back and takes the notice off it.
    void close();

    // The parts, for those who place or test them (null until built).
    const std::shared_ptr<runtime::display::Sprite>& box() const { return box_; }
    const std::shared_ptr<runtime::display::Sprite>& closeButton() const { return closeButton_; }
    const std::shared_ptr<runtime::display::Sprite>& linkButton() const { return linkButton_; }
    const std::shared_ptr<runtime::text::TextField>& linkField() const { return linkField_; }

private:
    void centerAndShow();
    // A bold black "Arial" text 488 pixels wide at `y` of the content, as high as its text + 5.
    std::shared_ptr<runtime::text::TextField> addText(const std::string& text, double size, bool centred, double y,
                                                      bool wraps);
    void drawCloseButton();
    void removeLinkHandler();

    std::shared_ptr<runtime::display::Sprite> box_, content_, closeButton_, linkButton_;
    std::shared_ptr<runtime::text::TextField> linkField_;
    runtime::events::ListenerId linkClick_ = 0;
    bool built_ = false, parentTookPointer_ = false, parentChildrenTookPointer_ = false;
};

} // namespace engine
