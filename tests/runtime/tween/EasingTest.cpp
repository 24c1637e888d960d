// The easing curves against values worked out from the classic four-argument equations, and
// the lookup of curves by name in both naming styles.
#include "runtime/tween/Easing.h"

#include <gtest/gtest.h>

#include <string>

using runtime::tween::Ease;
using runtime::tween::Easing;

namespace {

// The curves are held as plain pointers to functions of one argument. Such a pointer cannot leave
// out optional parameters, so the back and elastic curves are wrapped in lambdas; having no
// captures, these convert to the pointer.
struct CurveCase {
    const char* name;
    double (*ease)(double);
    double at0, at25, at50, at75, at100;
};

// Columns: t = 0, 0.25, 0.5, 0.75, 1. The back and elastic curves use their default parameters.
const CurveCase CURVES[] = {
    {"easeNone", Easing::easeNone, 0, 0.25, 0.5, 0.75, 1},
    {"easeInQuad", Easing::easeInQuad, 0, 0.0625, 0.25, 0.5625, 1},
    {"easeOutQuad", Easing::easeOutQuad, 0, 0.4375, 0.75, 0.9375, 1},
    {"easeInOutQuad", Easing::easeInOutQuad, 0, 0.125, 0.5, 0.875, 1},
    {"easeInCubic", Easing::easeInCubic, 0, 0.015625, 0.125, 0.421875, 1},
    {"easeOutCubic", Easing::easeOutCubic, 0, 0.578125, 0.875, 0.984375, 1},
    {"easeInOutCubic", Easing::easeInOutCubic, 0, 0.0625, 0.5, 0.9375, 1},
    {"easeInQuart", Easing::easeInQuart, 0, 0.00390625, 0.0625, 0.31640625, 1},
    {"easeOutQuart", Easing::easeOutQuart, 0, 0.68359375, 0.9375, 0.99609375, 1},
    {"easeInOutQuart", Easing::easeInOutQuart, 0, 0.03125, 0.5, 0.96875, 1},
    {"easeInQuint", Easing::easeInQuint, 0, 0.0009765625, 0.03125, 0.2373046875, 1},
    {"easeOutQuint", Easing::easeOutQuint, 0, 0.7626953125, 0.96875, 0.9990234375, 1},
    {"easeInOutQuint", Easing::easeInOutQuint, 0, 0.015625, 0.5, 0.984375, 1},
    {"easeInSine", Easing::easeInSine, 0, 0.07612046749, 0.2928932188, 0.6173165676, 1},
    {"easeOutSine", Easing::easeOutSine, 0, 0.3826834324, 0.7071067812, 0.9238795325, 1},
    {"easeInOutSine", Easing::easeInOutSine, 0, 0.1464466094, 0.5, 0.8535533906, 1},
    {"easeInExpo", Easing::easeInExpo, 0, 0.005524271728, 0.03125, 0.1767766953, 1},
    {"easeOutExpo", Easing::easeOutExpo, 0, 0.8232233047, 0.96875, 0.9944757283, 1},
    {"easeInOutExpo", Easing::easeInOutExpo, 0, 0.015625, 0.5, 0.984375, 1},
    {"easeInCirc", Easing::easeInCirc, 0, 0.03175416345, 0.1339745962, 0.3385621722, 1},
    {"easeOutCirc", Easing::easeOutCirc, 0, 0.6614378278, 0.8660254038, 0.9682458366, 1},
    {"easeInOutCirc", Easing::easeInOutCirc, 0, 0.06698729811, 0.5, 0.9330127019, 1},
    {"easeInBack", [](double t) { return Easing::easeInBack(t); }, 0, -0.0641365625, -0.0876975, 0.1825903125, 1},
    {"easeOutBack", [](double t) { return Easing::easeOutBack(t); }, 0, 0.8174096875, 1.0876975, 1.064136563, 1},
    {"easeInOutBack", [](double t) { return Easing::easeInOutBack(t); }, 0, -0.09968184375, 0.5, 1.099681844, 1},
    {"easeInElastic", [](double t) { return Easing::easeInElastic(t); }, 0, -0.005524271728, -0.015625, 0.08838834765,
     1},
    {"easeOutElastic", [](double t) { return Easing::easeOutElastic(t); }, 0, 0.9116116524, 1.015625, 1.005524272, 1},
    {"easeInOutElastic", [](double t) { return Easing::easeInOutElastic(t); }, 0, 0.01196944442, 0.5, 0.9880305556, 1},
    {"easeInBounce", Easing::easeInBounce, 0, 0.02734375, 0.234375, 0.52734375, 1},
    {"easeOutBounce", Easing::easeOutBounce, 0, 0.47265625, 0.765625, 0.97265625, 1},
    {"easeInOutBounce", Easing::easeInOutBounce, 0, 0.1171875, 0.5, 0.8828125, 1},
};

// The quarter points tell the variants apart: at 0.25 easeInQuad gives 0.25 * 0.25 = 0.0625, while
// easeOutQuad gives 1 - 0.75 * 0.75 = 0.4375.
TEST(EasingTest, CurvesMatchTheClassicEquations) {
    for (const auto& c : CURVES) {
        SCOPED_TRACE(c.name);
        // The ends have to be exact within the tolerance. For the exponential curves this needs
        // special handling, as 2^(10 * (t - 1)) is still about 0.001 at t = 0.
        EXPECT_NEAR(c.ease(0), c.at0, 1e-9);
        EXPECT_NEAR(c.ease(0.25), c.at25, 1e-9);
        EXPECT_NEAR(c.ease(0.5), c.at50, 1e-9);
        EXPECT_NEAR(c.ease(0.75), c.at75, 1e-9);
        EXPECT_NEAR(c.ease(1), c.at100, 1e-9);
    }
}

TEST(EasingTest, BackAndElasticTakeTheirParameters) {
    // No overshoot leaves the cubic curve.
    EXPECT_NEAR(Easing::easeInBack(0.5, 0), 0.125, 1e-12);
    // With u = 0.75 - 1 = -0.25 and overshoot 3 the curve is 1 + u * u * (4 * u + 3) = 1 + 0.0625
    // * 2 = 1.125.
    EXPECT_NEAR(Easing::easeOutBack(0.75, 3), 1.125, 1e-12);
    // Amplitude 2 (twice the change) and a period of half the duration.
    EXPECT_NEAR(Easing::easeOutElastic(0.5, 2), 0.96875, 1e-12);
    // An amplitude of 0 counts as 1, which shifts the wave by a quarter period, 0.125. At 0.5 that
    // leaves 0.375 / 0.5 = 0.75 of a turn, where the sine is -1, so the result is 1 - 2^-5 =
    // 0.96875.
    EXPECT_NEAR(Easing::easeOutElastic(0.5, 0, 0.5), 0.96875, 1e-12);
    // Both parameters at once, in the first half of the curve, where the swing goes below the
    // start value.
    EXPECT_NEAR(Easing::easeInOutElastic(0.25, 3, 0.6), -0.03046077723, 1e-9);
    // An amplitude below the change is the change.
    EXPECT_DOUBLE_EQ(Easing::easeOutElastic(0.3, 0.5), Easing::easeOutElastic(0.3));
}

// The arguments are time, start, change and duration. At 1.5 of 2 the curve is at 0.75 and gives
// 0.9375, so the value is 10 - 4 * 0.9375 = 6.25.
TEST(EasingTest, FourArgumentForm) {
    // easeOutQuad from 10 by -4 over 2, at 1.5.
    EXPECT_NEAR(Easing::apply(Easing::easeOutQuad, 1.5, 10, -4, 2), 6.25, 1e-12);
    // A duration of zero gives the end value, 10 - 4 = 6, where dividing the time by it would give
    // no number.
    EXPECT_EQ(Easing::apply(Easing::easeOutQuad, 0, 10, -4, 0), 6);
}

struct NameCase {
    const char* name;
    double (*expected)(double);
};

// Regular is another name for the quadratic curves and Strong for the quintic ones. Any easing of
// Linear is the straight line, but easeNone belongs to no other family, so "Quad.easeNone" falls
// back to the default, as do a family or a direction on its own.
const NameCase NAMES[] = {
    {"easeOutQuad", Easing::easeOutQuad},
    {"Quad.easeOut", Easing::easeOutQuad},
    {"Regular.easeOut", Easing::easeOutQuad},
    {"Regular.easeInOut", Easing::easeInOutQuad},
    {"Strong.easeIn", Easing::easeInQuint},
    {"Strong.easeInOut", Easing::easeInOutQuint},
    {"linear", Easing::easeNone},
    {"easeNone", Easing::easeNone},
    {"Linear.easeNone", Easing::easeNone},
    {"None.easeNone", Easing::easeNone},
    {"Linear.easeIn", Easing::easeNone},
    {"easeOutCubic", Easing::easeOutCubic},
    {"Cubic.easeInOut", Easing::easeInOutCubic},
    {"easeInQuart", Easing::easeInQuart},
    {"Sine.easeOut", Easing::easeOutSine},
    {"EaseInExpo", Easing::easeInExpo},
    {"EaseOutExpo", Easing::easeOutExpo},
    {"Circ.easeInOut", Easing::easeInOutCirc},
    {"Back.easeIn", [](double t) { return Easing::easeInBack(t); }},
    {"easeInOutElastic", [](double t) { return Easing::easeInOutElastic(t); }},
    {"easeOutBounce", Easing::easeOutBounce},
    {"Bounce.easeIn", Easing::easeInBounce},
    {"LINEAR", Easing::easeNone},
    // Not names of a curve: the default ease.
    {"bounce", Easing::easeOutQuad},
    {"", Easing::easeOutQuad},
    {"easeOut", Easing::easeOutQuad},
    {"Quad.easeNone", Easing::easeOutQuad},
    {"Quad.out", Easing::easeOutQuad},
    {"easeSideways", Easing::easeOutQuad},
    {"Wobble.easeIn", Easing::easeOutQuad},
};

TEST(EasingTest, LookupByName) {
    for (const auto& c : NAMES) {
        SCOPED_TRACE(std::string("\"") + c.name + "\"");
        Ease e = Easing::byName(c.name);
        // Even an unknown name has to give a curve that can be called; the assertion ends the test
        // before an empty one is.
        ASSERT_TRUE(e);
        // Curves are compared by their values. The times lie in both halves and avoid 0.5, where
        // the in-out curves all give 0.5 and could not be told apart.
        for (double t : {0.2, 0.45, 0.7, 0.9}) EXPECT_DOUBLE_EQ(e(t), c.expected(t)) << "t = " << t;
    }
}

TEST(EasingTest, DefaultIsEaseOutQuad) {
    Ease e = Easing::defaultEase();
    // At 0.5 the quadratic ease-out gives 1 - 0.5 * 0.5 = 0.75, where the straight line would give
    // 0.5.
    EXPECT_DOUBLE_EQ(e(0.5), 0.75);
}

} // namespace
