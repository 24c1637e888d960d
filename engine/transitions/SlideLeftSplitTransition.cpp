/*
 * Builds two strips once per run, then for each frame moves one shared window across both and
 * copies what it shows into the two panes of the base picture. started() lays out the strips, the
 * window size and the right pane's position that draw() relies on, and stop() ends the run before
 * it releases the strips.
 */
#include "engine/transitions/SlideLeftSplitTransition.h"

namespace engine::transitions {

using runtime::bitmap::BitmapData;
using runtime::bitmap::PixmanImage;
using runtime::geom::Rect;

namespace {
constexpr runtime::bitmap::Argb BLACK{0xFF000000};
} // namespace

void SlideLeftSplitTransition::started() {
    const double half = width() / 2.0, h = height(), m = MARGIN;
    auto copyOfBefore = [&] {
        auto strip = std::make_unique<PixmanImage>(std::make_shared<BitmapData>(width(), height(), true, 0));
        compositor_.copy(*strip, *before_, whole(), {0, 0});
        return strip;
    };
    leftStrip_ = copyOfBefore();
    compositor_.copy(*leftStrip_, *after_, Rect{0, 0, half - m / 2, h}, {half - m, 0});
    rightStrip_ = copyOfBefore();
    compositor_.copy(*rightStrip_, *before_, Rect{half + m / 2, 0, width() - (half + m / 2), h}, {0, 0});
    compositor_.copy(*rightStrip_, *after_, Rect{half + m / 2, 0, width() - (half + m / 2), h}, {half - m, 0});
    // At a width of 800 the window is 399 wide and the right pane starts at 401, so columns 399
    // and 400 are left for the seam.
    window_ = Rect{0, 0, half - m / 2, h};
    rightPane_ = half + m / 2;
}

void SlideLeftSplitTransition::draw(double t) {
    // At 800 wide the window goes from 0 to 398, the column where the new halves begin in the
    // strips.
    window_.x = cubicInterpolate(t) * (width() / 2.0 - MARGIN);
    // Both windows drawn over black, and black where neither lands: the seam (and, for an odd
    // width, the last column).
    willDraw();
    compositor_.copyOverBlack(*base_, *leftStrip_, window_, {0, 0});
    compositor_.copyOverBlack(*base_, *rightStrip_, window_, {rightPane_, 0});
    compositor_.fill(*base_, Rect{window_.width, 0, rightPane_ - window_.width, window_.height}, BLACK);
    compositor_.fill(
        *base_, Rect{rightPane_ + window_.width, 0, width() - (rightPane_ + window_.width), window_.height}, BLACK);
}

void SlideLeftSplitTransition::stop() {
    end();
    leftStrip_.reset();
    rightStrip_.reset();
}

} // namespace engine::transitions
