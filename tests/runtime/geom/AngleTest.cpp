// Angles: each reads back exactly in the unit it was made in and converts to the other, and
// the display tree and gradients take them in either unit.
#include "runtime/geom/Angle.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Sprite.h"

#include <gtest/gtest.h>

#include <numbers>

namespace runtime::geom {
namespace {

constexpr double pi = std::numbers::pi;

TEST(AngleTest, ReadsBackExactlyInItsOwnUnitAndConvertsToTheOther) {
    struct Case {
        Angle angle;
        double degrees, radians;
    } cases[] = {
        {degrees(90), 90, pi / 2},           {radians(pi / 2), 90, pi / 2},          {degrees(-180), -180, -pi},
        {radians(0.1), 0.1 * 180 / pi, 0.1}, {degrees(1e-3), 1e-3, 1e-3 * pi / 180}, {Angle(), 0, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(c.angle.asDegrees(), c.degrees, 1e-12);
        EXPECT_NEAR(c.angle.asRadians(), c.radians, 1e-12);
    }
    EXPECT_EQ(degrees(57.2957795).asDegrees(), 57.2957795);
    EXPECT_EQ(radians(pi / 2).asRadians(), pi / 2);
}

TEST(AngleTest, ARotationGivenInRadiansTurnsTheSameAsInDegrees) {
    display::Sprite a, b;
    a.setRotation(degrees(90));
    b.setRotation(radians(pi / 2));
    EXPECT_DOUBLE_EQ(b.rotation().asDegrees(), 90);
    EXPECT_NEAR(b.matrix().b, a.matrix().b, 1e-12);
    EXPECT_NEAR(b.matrix().a, a.matrix().a, 1e-12);

    Matrix quarter = display::Graphics::createGradientBox(100, 50, degrees(90));
    Matrix same = display::Graphics::createGradientBox(100, 50, radians(pi / 2));
    EXPECT_NEAR(quarter.a, same.a, 1e-15);
    EXPECT_NEAR(quarter.b, same.b, 1e-15);
    EXPECT_NEAR(quarter.c, same.c, 1e-15);
}

} // namespace
} // namespace runtime::geom
