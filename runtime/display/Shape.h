#pragma once
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Graphics.h"

namespace runtime::display {

// A display object that only draws vectors; it takes no pointer events itself.
class Shape : public DisplayObject {
public:
    Shape() : graphics_(this) {}
    Graphics& graphics() { return graphics_; }
    Rect contentBounds() const override { return graphics_.bounds(); }
    void renderContent(cairo_t* cr, double alpha) const override { graphics_.render(cr, alpha); }
    bool hitTestContent(double lx, double ly) const override { return graphics_.hitTest(lx, ly); }

private:
    Graphics graphics_;
};

} // namespace runtime::display
