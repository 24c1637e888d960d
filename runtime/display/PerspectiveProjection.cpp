#include "runtime/display/PerspectiveProjection.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace runtime::display {

PerspectiveProjection::PerspectiveProjection(double fieldOfView, geom::Point centre, double width)
    : fieldOfView_(fieldOfView), centre_(centre) {
    if (!(fieldOfView > 0 && fieldOfView < 180))
        throw std::invalid_argument("PerspectiveProjection: field of view " + std::to_string(fieldOfView) +
                                    " is not between 0 and 180 degrees");
    if (!(width > 0) || !std::isfinite(width))
        throw std::invalid_argument("PerspectiveProjection: width " + std::to_string(width) + " is not positive");
    focal_ = width / 2 / std::tan(fieldOfView * M_PI / 360.0);
}

geom::Point PerspectiveProjection::project(geom::Point3D p) const {
    double k = focal_ / (focal_ + p.z);
    return {centre_.x + (p.x - centre_.x) * k, centre_.y + (p.y - centre_.y) * k};
}

geom::Homography PerspectiveProjection::planeToScreen(const geom::Matrix3D& s) const {
    // Homogeneous: X = f x + cx z, Y = f y + cy z, W = f + z; on the plane z = 0 of `s` only
    // its x, y and translation columns count.
    const int cols[3] = {0, 1, 3};
    geom::Homography h;
    for (int j = 0; j < 3; j++) {
        int c = cols[j];
        double x = s.m[0][c], y = s.m[1][c], z = s.m[2][c];
        double one = c == 3 ? 1.0 : 0.0;
        h.m[0][j] = focal_ * x + centre_.x * z;
        h.m[1][j] = focal_ * y + centre_.y * z;
        h.m[2][j] = focal_ * one + z;
    }
    return h;
}

} // namespace runtime::display
