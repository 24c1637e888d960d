#pragma once
// The widget of the item type "bar": a game-state number shown as a filled rectangle in a frame,
// or as a picture revealed in proportion through a mask. It draws again only when the number
// changes; its visibility follows `visibleVar` ("true" or "false" exactly) at those moments.
//
// A value that is no number, a Boolean, and a missing or zero `maxValue` (without `varIsPercent`)
// keep the last drawing; fills longer than Cairo can draw are cut well inside its coordinate range.
#include "engine/menu/MenuItemBase.h"
#include "runtime/display/Shape.h"

#include <optional>
#include <string>

namespace engine::menu {

class CustomBar : public MenuItemBase {
public:
    // Fills are cut to this many units either way: Cairo keeps device coordinates in 24.8 fixed
    // point (at most 8388607), and the cut leaves room for the bar's place and scale.
    static constexpr double FILL_LIMIT = 1048576.0;

    const std::string& orientation() const { return orientation_; }
    std::optional<double> lastValue() const { return lastValue_; }
    double percent() const { return percent_; }
    const std::shared_ptr<runtime::display::Shape>& maskShape() const { return mask_; }

protected:
    friend class MenuItemBase;
    using MenuItemBase::MenuItemBase;
    void finishConstruction() override;
    void enterFrame() override;

private:
    void draw(double p);

    std::string orientation_ = "horizontal";
    std::optional<double> lastValue_;
    double percent_ = 0;
    std::shared_ptr<runtime::display::Shape> mask_;
};

} // namespace engine::menu
