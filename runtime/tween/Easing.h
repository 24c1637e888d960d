#pragma once
// Hand-written: the classic easing equations (linear, quad, cubic, quart, quint, sine, expo,
// circ, back, elastic, bounce; each in, out and in-out) in normalised form, and their lookup by
// the names animation code and configurations use. No packaged library offers them.
//
// Every curve maps the time fraction t in [0, 1] to the eased fraction of the change: 0 at
// t = 0 and 1 at t = 1, in between possibly beyond [0, 1] (back, elastic). The four-argument
// form f(t, b, c, d) of the equations is b + c * ease(t / d) (see `Easing::apply`).
//
// The default ease of the animation facility is easeOutQuad: a tween given no ease, or the
// name of no known ease, uses it.
#include <functional>
#include <string_view>

namespace runtime::tween {

// An ease curve: time fraction -> eased fraction.
using Ease = std::function<double(double t)>;

class Easing {
public:
    static constexpr double BACK_OVERSHOOT = 1.70158;

    static double easeNone(double t);
    static double easeInQuad(double t);
    static double easeOutQuad(double t);
    static double easeInOutQuad(double t);
    static double easeInCubic(double t);
    static double easeOutCubic(double t);
    static double easeInOutCubic(double t);
    static double easeInQuart(double t);
    static double easeOutQuart(double t);
    static double easeInOutQuart(double t);
    static double easeInQuint(double t);
    static double easeOutQuint(double t);
    static double easeInOutQuint(double t);
    static double easeInSine(double t);
    static double easeOutSine(double t);
    static double easeInOutSine(double t);
    static double easeInExpo(double t);
    static double easeOutExpo(double t);
    static double easeInOutExpo(double t);
    static double easeInCirc(double t);
    static double easeOutCirc(double t);
    static double easeInOutCirc(double t);
    // `overshoot`: how far the curve backs up past its ends (1.70158 backs up by about 10 %;
    // 0 makes the in curve cubic).
    static double easeInBack(double t, double overshoot = BACK_OVERSHOOT);
    static double easeOutBack(double t, double overshoot = BACK_OVERSHOOT);
    static double easeInOutBack(double t, double overshoot = BACK_OVERSHOOT);
    // `amplitude` as a multiple of the change (below 1, and the default 0, mean 1); `period` as
    // a fraction of the duration (0 means the classic 0.3, and 0.45 for in-out).
    static double easeInElastic(double t, double amplitude = 0, double period = 0);
    static double easeOutElastic(double t, double amplitude = 0, double period = 0);
    static double easeInOutElastic(double t, double amplitude = 0, double period = 0);
    static double easeInBounce(double t);
    static double easeOutBounce(double t);
    static double easeInOutBounce(double t);

    // easeOutQuad.
    static Ease defaultEase();

    // The ease of a name, case-insensitively, in either naming: "easeOutQuad", "easeNone",
    // "linear", or "Quad.easeOut", "Linear.easeNone"; the families are Linear, Quad, Cubic,
    // Quart, Quint, Sine, Expo, Circ, Back, Elastic, Bounce, plus Regular (= Quad), Strong
    // (= Quint) and None (= Linear). Any other name gives the default ease.
    static Ease byName(std::string_view name);

    // The classic four-argument form: value at time `t` of a change `c` from `b` over `d`.
    static double apply(const Ease& ease, double t, double b, double c, double d);
};

} // namespace runtime::tween
