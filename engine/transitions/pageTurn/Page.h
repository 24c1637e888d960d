#pragma once
// A page strip with vertical hinges: it turns about its y axis, and the strips run to the right
// of the hinge line over the right half of the picture.
#include "engine/transitions/pageTurn/PageStrip.h"

namespace engine::transitions::pageTurn {

class Page : public PageStrip {
public:
    Page(const runtime::bitmap::BitmapDataPtr& front, const runtime::bitmap::BitmapDataPtr& back, int index = 0);
    double rotation() const override { return plane_->rotationY().asDegrees(); }

protected:
    void turn(double angle) override;
    runtime::display::Plane3D::Content paint(Side side) const override;
};

} // namespace engine::transitions::pageTurn
