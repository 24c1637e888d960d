/*
 * Updates a chain of strips recursively: each takes one angle, adds its own turn to its parent's
 * and repaints its plane when the visible side changes.
 */
#include "engine/transitions/pageTurn/PageStrip.h"

#include <stdexcept>

namespace engine::transitions::pageTurn {

PageStrip::PageStrip(runtime::bitmap::BitmapDataPtr front, runtime::bitmap::BitmapDataPtr back, int index, double step)
    : front_(std::move(front)), back_(std::move(back)), index_(index), step_(step),
      plane_(std::make_shared<runtime::display::Plane3D>()) {
    if (!front_ || !back_) throw std::invalid_argument("PageStrip: a picture is missing");
}

void PageStrip::adopt(std::unique_ptr<PageStrip> child) {
    // The plane is read before the move below, which empties the pointer.
    plane_->addChild(child->plane());
    child_ = std::move(child);
}

void PageStrip::update(std::span<const double> angles, double parentAngle) {
    turn(angles.empty() ? 0.0 : angles.front());
    double absolute = rotation() + parentAngle;
    // A turn of 40 degrees under a parent at 60 makes 100, so the back shows; exactly 90 still
    // shows the front. side_ starts as None, so the first update paints.
    Side side = absolute > 90 || absolute < -90 ? Side::Back : Side::Front;
    if (side != side_) {
        side_ = side;
        plane_->setContent(paint(side));
        paints_++;
    }
    // An empty span is passed on unchanged, since subspan(1) needs at least one element.
    if (child_) child_->update(angles.empty() ? angles : angles.subspan(1), absolute);
}

} // namespace engine::transitions::pageTurn
