#pragma once
// A page strip with horizontal hinges: it turns about its x axis, and the strips run down from
// the hinge line over the lower half of the picture.
#include "engine/transitions/pageTurn/PageStrip.h"

namespace engine::transitions::pageTurn {

class PageV : public PageStrip {
public:
    PageV(const runtime::bitmap::BitmapDataPtr& front, const runtime::bitmap::BitmapDataPtr& back, int index = 0);
    double rotation() const override { return plane_->rotationX().asDegrees(); }

protected:
    void turn(double angle) override;
    runtime::display::Plane3D::Content paint(Side side) const override;
};

} // namespace engine::transitions::pageTurn
