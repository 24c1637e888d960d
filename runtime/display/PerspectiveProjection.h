#pragma once
// The perspective under which planes turned in 3D are seen: a viewer at the focal length in
// front of the projection centre, looking along +z; what lies on the plane z = 0 keeps its place.
#include "runtime/geom/Geometry.h"
#include "runtime/geom/Homography.h"
#include "runtime/geom/Matrix3D.h"

namespace runtime::display {

class PerspectiveProjection {
public:
    // `fieldOfView` in degrees (strictly between 0 and 180) is the angle under which the viewer
    // sees `width` pixels of the plane z = 0; `centre` is the point straight ahead of the viewer.
    // Throws std::invalid_argument for a field of view outside (0, 180) or a width that is not
    // positive.
    PerspectiveProjection(double fieldOfView, geom::Point centre, double width);

    double fieldOfView() const { return fieldOfView_; }
    geom::Point projectionCenter() const { return centre_; }
    double focalLength() const { return focal_; }

    // Where a point of space lands (nothing is in front of it when z <= -focalLength).
    geom::Point project(geom::Point3D p) const;
    // The map from the plane z = 0 of `planeToSpace` (its own x and y) onto the screen.
    geom::Homography planeToScreen(const geom::Matrix3D& planeToSpace) const;

    bool operator==(const PerspectiveProjection& o) const {
        return fieldOfView_ == o.fieldOfView_ && centre_.x == o.centre_.x && centre_.y == o.centre_.y &&
               focal_ == o.focal_;
    }

private:
    double fieldOfView_;
    geom::Point centre_;
    double focal_;
};

} // namespace runtime::display
