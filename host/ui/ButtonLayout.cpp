/*
 * Keeps a row of buttons and places it; one added after attach() joins the row but not the
 * container.
 */
#include "host/ui/ButtonLayout.h"

namespace host::ui {

size_t ButtonLayout::addButton(std::shared_ptr<SimpleButton> button) {
    buttons_.push_back(std::move(button));
    return buttons_.size();
}

void ButtonLayout::attach(const std::shared_ptr<runtime::display::DisplayObjectContainer>& parent) {
    parent_ = parent;
    if (!parent) return;
    for (const auto& b : buttons_) parent->addChild(b);
}

void ButtonLayout::layout() {
    double x = rect_.x, y = rect_.y + padding_;
    for (const auto& b : buttons_) {
        // Rectangle x 10, padding 5, widths 40 and 30: the buttons land at 15 and 60.
        x += padding_;
        b->setPosition(x, y);
        x += b->width();
    }
}

} // namespace host::ui
