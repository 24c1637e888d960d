/*
 * Each factory fills only the fields its kind needs, and sample() picks the formula by kind. A
 * point uses no random draw, so the kind of zone affects what later draws from the same stream
 * return.
 */
#include "runtime/particles/Zone.h"

#include <cmath>

namespace runtime::particles {

Zone Zone::point(double x, double y) {
    Zone z;
    z.x_ = x;
    z.y_ = y;
    return z;
}

Zone Zone::line(double x1, double y1, double x2, double y2) {
    Zone z = point(x1, y1);
    z.kind_ = Kind::Line;
    z.x2_ = x2;
    z.y2_ = y2;
    return z;
}

// A disc is a ring with no hole and a full turn of angles.
Zone Zone::disc(double x, double y, double radius) { return ringSector(x, y, 0, radius, -M_PI, M_PI); }

Zone Zone::ringSector(double x, double y, double inner, double outer, double fromAngle, double toAngle) {
    Zone z = point(x, y);
    z.kind_ = Kind::RingSector;
    z.inner_ = inner;
    z.outer_ = outer;
    z.from_ = fromAngle;
    z.to_ = toAngle;
    return z;
}

geom::Point Zone::sample(core::RandomStream& random) const {
    switch (kind_) {
    case Kind::Point: return {x_, y_};
    case Kind::Line: {
        const double t = random.next();
        return {x_ + (x2_ - x_) * t, y_ + (y2_ - y_) * t};
    }
    // With radii 0 and 10, a draw of 0.25 gives radius 5, as a quarter of the disc's area lies
    // within half its radius.
    case Kind::RingSector: {
        // Uniform by area: the radius from the square root of a uniform draw between the squares.
        const double r = std::sqrt(inner_ * inner_ + random.next() * (outer_ * outer_ - inner_ * inner_));
        const double a = random.between(from_, to_);
        return {x_ + r * std::cos(a), y_ + r * std::sin(a)};
    }
    }
    return {x_, y_};
}

} // namespace runtime::particles
