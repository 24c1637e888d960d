#pragma once
// One row of buttons: left to right in the order added, each after a gap, from the top of the
// rectangle plus the gap. The row does not wrap; the rectangle's size is not used.
#include "host/ui/SimpleButton.h"
#include "runtime/display/DisplayObjectContainer.h"

#include <memory>
#include <vector>

namespace host::ui {

class ButtonLayout {
public:
    explicit ButtonLayout(runtime::geom::Rect rect, double padding = 0) : rect_(rect), padding_(padding) {}

    // The number of buttons held now.
    size_t addButton(std::shared_ptr<SimpleButton> button);
    // Remembers the container and adds every button to it, in order.
    void attach(const std::shared_ptr<runtime::display::DisplayObjectContainer>& parent);
    void layout();

    const runtime::geom::Rect& rect() const { return rect_; }
    double padding() const { return padding_; }
    const std::vector<std::shared_ptr<SimpleButton>>& buttons() const { return buttons_; }
    std::shared_ptr<runtime::display::DisplayObjectContainer> parent() const { return parent_.lock(); }

private:
    runtime::geom::Rect rect_;
    double padding_;
    std::vector<std::shared_ptr<SimpleButton>> buttons_;
    std::weak_ptr<runtime::display::DisplayObjectContainer> parent_;
};

} // namespace host::ui
