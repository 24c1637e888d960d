#pragma once
// An angle whose unit is part of its type: made with degrees(x) or radians(x) and read back with
// asDegrees() or asRadians(), so that a turn given in one unit is never read in the other. It is
// kept in the unit it was made in, so reading it back in that unit gives exactly what was given.
#include <numbers>

namespace runtime::geom {

class Angle {
public:
    // No turn.
    constexpr Angle() = default;

    [[nodiscard]] constexpr double asDegrees() const { return inDegrees_ ? value_ : value_ * (180 / std::numbers::pi); }
    [[nodiscard]] constexpr double asRadians() const { return inDegrees_ ? value_ * (std::numbers::pi / 180) : value_; }

    friend constexpr Angle degrees(double value);
    friend constexpr Angle radians(double value);

private:
    constexpr Angle(double value, bool inDegrees) : value_(value), inDegrees_(inDegrees) {}

    double value_ = 0;
    bool inDegrees_ = true;
};

[[nodiscard]] constexpr Angle degrees(double value) { return Angle(value, true); }
[[nodiscard]] constexpr Angle radians(double value) { return Angle(value, false); }

} // namespace runtime::geom
