#pragma once
// Where a particle is born, or which velocity it gets: a point, a line, a disc or a ring sector,
// relative to its emitter. Sampled uniformly (by length or by area).
#include "runtime/core/Random.h"
#include "runtime/geom/Geometry.h"

namespace runtime::particles {

class Zone {
public:
    static Zone point(double x, double y);
    static Zone line(double x1, double y1, double x2, double y2);
    // All points of the disc of `radius` around (x, y).
    static Zone disc(double x, double y, double radius);
    // The ring between `inner` and `outer` around (x, y), between the angles (radians from the
    // positive x axis, y pointing down) `fromAngle` and `toAngle`.
    static Zone ringSector(double x, double y, double inner, double outer, double fromAngle, double toAngle);

    geom::Point sample(core::RandomStream& random) const;

private:
    enum class Kind { Point, Line, RingSector };
    Kind kind_ = Kind::Point;
    double x_ = 0, y_ = 0, x2_ = 0, y2_ = 0, inner_ = 0, outer_ = 0, from_ = 0, to_ = 0;
};

} // namespace runtime::particles
