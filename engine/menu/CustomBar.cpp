#include "engine/menu/CustomBar.h"

#include "engine/GameState.h"
#include "engine/menu/ElementReader.h"

#include <algorithm>
#include <cmath>

namespace engine::menu {

namespace {
double cut(double v) { return std::clamp(v, -CustomBar::FILL_LIMIT, CustomBar::FILL_LIMIT); }
// The rectangle between two corners, each edge cut to the range cairo draws: cutting the
// position and the size apart would move an over-full bar out of its frame.
void fillBetween(runtime::display::Graphics& g, double left, double top, double right, double bottom) {
    left = cut(left), top = cut(top), right = cut(right), bottom = cut(bottom);
    g.drawRect(left, top, right - left, bottom - top);
}
} // namespace

void CustomBar::finishConstruction() {
    MenuItemBase::finishConstruction();
    if (ElementReader::has(myData_, "scaleX")) setScaleX(ElementReader::number(myData_, "scaleX", 1));
    if (ElementReader::has(myData_, "scaleY")) setScaleY(ElementReader::number(myData_, "scaleY", 1));
    if (ElementReader::has(myData_, "orientation")) orientation_ = ElementReader::text(myData_, "orientation");
    mask_ = std::make_shared<runtime::display::Shape>();
    addChild(mask_);
    // The mask must exist by now, since a bitmap bar uses it in this first drawing, which is made
    // without waiting for a frame.
    enterFrame();
    listenToFrames();
}

void CustomBar::enterFrame() {
    // The value as text: "NaN" (or a number that is none) keeps the last drawing.
    const GameValue v = GameState::get(ElementReader::text(myData_, "varName"));
    if (v.isText("NaN") || (v.isNumber() && std::isnan(v.toNumber()))) return;
    // A Boolean is no amount.
    if (v.isBoolean()) return;
    // Unset reads as 0; the number drawn last time is not drawn again.
    const double n = v.isAbsent() || v.isNoValue() ? 0 : v.toNumber();
    if (lastValue_ && *lastValue_ == n) return;
    // The fill fraction, not limited to 0..1.
    double p = n;
    if (!ElementReader::isTrue(myData_, "varIsPercent")) {
        const double max = ElementReader::number(myData_, "maxValue", NAN);
        // With 30 of 120 the fraction is 0.25. Division by zero gives infinity or NaN and a
        // missing maximum gives NaN, so the check below catches them all. With varIsPercent the
        // value itself is the fraction, so 1 is full, not 100.
        p = n / max;
    }
    // No fraction to draw (no number, no maximum): the last drawing stays.
    if (!std::isfinite(p)) return;
    // Stored only after the checks, so a rejected value is tried again on the next frame.
    lastValue_ = n;
    percent_ = p;
    // 4
    draw(p);
    // `visibleVar` is read only when the value changed: the exact texts "false" and "true".
    if (ElementReader::has(myData_, "visibleVar")) {
        const GameValue shown = GameState::get(ElementReader::text(myData_, "visibleVar"));
        if (shown.isText("false")) setVisible(false);
        if (shown.isText("true")) setVisible(true);
    }
}

void CustomBar::draw(double p) {
    const bool horizontal = orientation_ == "horizontal", vertical = orientation_ == "vertical";
    double w = boxWidth() - 2, h = boxHeight() - 2;
    if (medium_ == "bitmap") {
        setMask(mask_);
        w = picture_ ? picture_->bitmapData()->width() : 0;
        h = picture_ ? picture_->bitmapData()->height() : 0;
        auto& g = mask_->graphics();
        g.clear();
        g.beginFill(0x000000);
        if (horizontal) fillBetween(g, 0, 0, w * p, h);
        if (vertical) fillBetween(g, 0, h - h * p, w, h);
        g.endFill();
        return;
    }
    if (!medium_.empty() && medium_ != "rect") return;
    if (!horizontal && !vertical) return;
    const uint32_t back = ElementReader::color(ElementReader::text(myData_, "backColor"));
    const uint32_t fill = ElementReader::color(ElementReader::text(myData_, "color"));
    auto& g = graphics();
    g.clear();
    g.beginFill(back);
    if (horizontal)
        g.drawRect(0, 0, w + 2, boxHeight() + 2);
    else
        g.drawRect(0, 0, w + 2, h + 2);
    g.beginFill(fill);
    if (horizontal)
        fillBetween(g, 1, 1, 1 + w * p, 1 + boxHeight());
    else
        fillBetween(g, 1, 1 + h - h * p, 1 + w, 1 + h);
    g.endFill();
}

} // namespace engine::menu
