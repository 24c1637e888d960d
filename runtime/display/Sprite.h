#pragma once
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Graphics.h"

namespace runtime::display {

// A container with its own vector drawing; the usual interactive object.
class Sprite : public DisplayObjectContainer {
public:
    Sprite() : graphics_(this) {}
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    // Shows the hand cursor over the sprite.
    bool buttonMode() const { return buttonMode_; }
    void setButtonMode(bool v) { buttonMode_ = v; }
    bool useHandCursor() const { return useHandCursor_; }
    void setUseHandCursor(bool v) { useHandCursor_ = v; }

    Rect contentBounds() const override { return graphics_.bounds(); }
    void renderContent(cairo_t* cr, double alpha) const override { graphics_.render(cr, alpha); }
    bool hitTestContent(double lx, double ly) const override { return graphics_.hitTest(lx, ly); }

private:
    Graphics graphics_;
    bool buttonMode_ = false;
    bool useHandCursor_ = true;
};

} // namespace runtime::display
