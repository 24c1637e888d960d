#include "engine/transitions/pageTurn/Page.h"

namespace engine::transitions::pageTurn {

Page::Page(const runtime::bitmap::BitmapDataPtr& front, const runtime::bitmap::BitmapDataPtr& back, int index)
    : PageStrip(front, back, index, front ? front->width() / double(NUM_COLS + 1) / 2 : 0) {
    if (index < NUM_COLS) {
        adopt(std::make_unique<Page>(front_, back_, index + 1));
        child()->plane()->setX(step_);
    }
}

void Page::turn(double angle) { plane_->setRotationY(runtime::geom::degrees(-angle * 57.2957795)); }

runtime::display::Plane3D::Content Page::paint(Side side) const {
    double shift = front_->width() / 2.0 + index_ * step_;
    // The front shows the before picture's columns from `shift`; the back the after picture
    // mirrored, so that once turned over the left half its columns stand upright in place.
    if (side == Side::Back)
        return {back_, step_, double(front_->height()), {-1, 0, 0, 1, front_->width() - shift, 0}, false};
    return {front_, step_, double(front_->height()), {1, 0, 0, 1, shift, 0}, false};
}

} // namespace engine::transitions::pageTurn
