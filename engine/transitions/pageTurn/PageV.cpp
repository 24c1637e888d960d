/*
 * Builds a chain of strips hinged along horizontal lines, each constructor making the next strip
 * until index NUM_COLS ends the recursion. For a height of 600 a strip is 50 high.
 */
#include "engine/transitions/pageTurn/PageV.h"

namespace engine::transitions::pageTurn {

PageV::PageV(const runtime::bitmap::BitmapDataPtr& front, const runtime::bitmap::BitmapDataPtr& back, int index)
    : PageStrip(front, back, index, front ? front->height() / double(NUM_COLS + 1) / 2 : 0) {
    if (index < NUM_COLS) {
        adopt(std::make_unique<PageV>(front_, back_, index + 1));
        child()->plane()->setY(step_);
    }
}

void PageV::turn(double angle) { plane_->setRotationX(runtime::geom::degrees(angle * 57.2957795)); }

runtime::display::Plane3D::Content PageV::paint(Side side) const {
    // With a height of 600, strip 2 shows front rows from 400 downward and back rows from 200
    // upward, flipped to stand upright once turned over.
    double shift = front_->height() / 2.0 + index_ * step_;
    if (side == Side::Back)
        return {back_, double(front_->width()), step_, {1, 0, 0, -1, 0, front_->height() - shift}, false};
    return {front_, double(front_->width()), step_, {1, 0, 0, 1, 0, shift}, false};
}

} // namespace engine::transitions::pageTurn
