/*
 * Computes easing curves, which map progress t from 0 to 1 onto an eased fraction, and finds them
 * by name. Curves with two halves are mostly joined from an in and an out curve by inOut(). For a
 * name, byName() lowers the case, parse() splits it into family and direction, and select() looks
 * the pair up in FAMILIES; a null from either means no match, and byName() then falls back to the
 * default curve. apply() scales a curve to a start value, a change and a duration.
 */
#include "runtime/tween/Easing.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace runtime::tween {
namespace {

constexpr double PI = std::numbers::pi;

// The in-out curves run the in curve on the first half and the out curve on the second, each
// over u = 2t.
template <class In, class Out>
double inOut(double t, In in, Out out) {
    // For quad, t = 0.25 gives u = 0.5 and 0.25 / 2 = 0.125; t = 0.75 gives u = 1.5 and (0.75 + 1)
    // / 2 = 0.875. The halves meet at 0.5.
    double u = 2 * t;
    return u < 1 ? in(u) / 2 : (out(u - 1) + 1) / 2;
}

double power(double t, int n) { return std::pow(t, n); }
// The in curve turned round: out(t) = 1 - in(1 - t).
double powerOut(double t, int n) { return 1 - std::pow(1 - t, n); }

// Amplitude and phase shift of the elastic curves.
struct Elastic {
    double a, p, s;
    Elastic(double amplitude, double period, double defaultPeriod) {
        p = period > 0 ? period : defaultPeriod;
        // asin(1 / a) has no value for an amplitude below 1, so 1 is used; its shift is a quarter
        // period, as asin(1) = PI / 2. Either branch makes wave(0) equal -1, which the elastic
        // curves rely on to meet their ends.
        if (amplitude < 1) {
            a = 1;
            s = p / 4;
        } else {
            a = amplitude;
            s = p / (2 * PI) * std::asin(1 / a);
        }
    }
    // The decaying oscillation at time u from the curve's end (u <= 0 before it).
    double wave(double u, double decay) const { return a * std::pow(2, decay * u) * std::sin((u - s) * 2 * PI / p); }
};

struct Family {
    std::string_view name;
    double (*in)(double);
    double (*out)(double);
    double (*inOut)(double);
};

// Names are lower case, as findFamily() compares exactly. Back and elastic are wrapped in lambdas
// because a plain function pointer cannot carry their default arguments.
const Family FAMILIES[] = {
    {"linear", Easing::easeNone, Easing::easeNone, Easing::easeNone},
    {"none", Easing::easeNone, Easing::easeNone, Easing::easeNone},
    {"quad", Easing::easeInQuad, Easing::easeOutQuad, Easing::easeInOutQuad},
    {"regular", Easing::easeInQuad, Easing::easeOutQuad, Easing::easeInOutQuad},
    {"cubic", Easing::easeInCubic, Easing::easeOutCubic, Easing::easeInOutCubic},
    {"quart", Easing::easeInQuart, Easing::easeOutQuart, Easing::easeInOutQuart},
    {"quint", Easing::easeInQuint, Easing::easeOutQuint, Easing::easeInOutQuint},
    {"strong", Easing::easeInQuint, Easing::easeOutQuint, Easing::easeInOutQuint},
    {"sine", Easing::easeInSine, Easing::easeOutSine, Easing::easeInOutSine},
    {"expo", Easing::easeInExpo, Easing::easeOutExpo, Easing::easeInOutExpo},
    {"circ", Easing::easeInCirc, Easing::easeOutCirc, Easing::easeInOutCirc},
    {"back", [](double t) { return Easing::easeInBack(t); }, [](double t) { return Easing::easeOutBack(t); },
     [](double t) { return Easing::easeInOutBack(t); }},
    {"elastic", [](double t) { return Easing::easeInElastic(t); }, [](double t) { return Easing::easeOutElastic(t); },
     [](double t) { return Easing::easeInOutElastic(t); }},
    {"bounce", Easing::easeInBounce, Easing::easeOutBounce, Easing::easeInOutBounce},
};

const Family* findFamily(std::string_view name) {
    for (const auto& f : FAMILIES)
        if (f.name == name) return &f;
    return nullptr;
}

// The curve of `family` for the direction "in", "out", "inout" or "none" (linear only).
Ease select(std::string_view family, std::string_view direction) {
    const Family* f = findFamily(family);
    if (!f) return nullptr;
    if (direction == "in") return f->in;
    if (direction == "out") return f->out;
    if (direction == "inout") return f->inOut;
    if (direction == "none" && f->in == Easing::easeNone) return f->in;
    return nullptr;
}

// Expects a lower-case name. Both "quad.easeinout" and "easeinoutquad" lead to family "quad" with
// direction "inout".
Ease parse(std::string_view n) {
    constexpr std::string_view EASE = "ease";
    if (n == "linear") return Easing::easeNone;
    if (auto dot = n.find('.'); dot != std::string_view::npos) {
        // "Family.easeDirection"
        std::string_view family = n.substr(0, dot), method = n.substr(dot + 1);
        if (!method.starts_with(EASE)) return nullptr;
        return select(family, method.substr(EASE.size()));
    }
    // "easeDirectionFamily" or "easeNone"
    if (!n.starts_with(EASE)) return nullptr;
    std::string_view rest = n.substr(EASE.size());
    if (rest == "none") return Easing::easeNone;
    // "inout" has to come before "in": "easeinoutquad" matches both, and "in" would leave the
    // unknown family "outquad".
    for (std::string_view direction : {"inout", "in", "out"})
        if (rest.starts_with(direction)) return select(rest.substr(direction.size()), direction);
    return nullptr;
}

} // namespace

double Easing::easeNone(double t) { return t; }

double Easing::easeInQuad(double t) { return power(t, 2); }
double Easing::easeOutQuad(double t) { return powerOut(t, 2); }
double Easing::easeInOutQuad(double t) { return inOut(t, easeInQuad, easeOutQuad); }
double Easing::easeInCubic(double t) { return power(t, 3); }
double Easing::easeOutCubic(double t) { return powerOut(t, 3); }
double Easing::easeInOutCubic(double t) { return inOut(t, easeInCubic, easeOutCubic); }
double Easing::easeInQuart(double t) { return power(t, 4); }
double Easing::easeOutQuart(double t) { return powerOut(t, 4); }
double Easing::easeInOutQuart(double t) { return inOut(t, easeInQuart, easeOutQuart); }
double Easing::easeInQuint(double t) { return power(t, 5); }
double Easing::easeOutQuint(double t) { return powerOut(t, 5); }
double Easing::easeInOutQuint(double t) { return inOut(t, easeInQuint, easeOutQuint); }

double Easing::easeInSine(double t) { return 1 - std::cos(t * PI / 2); }
double Easing::easeOutSine(double t) { return std::sin(t * PI / 2); }
// Closed form of the two joined halves.
double Easing::easeInOutSine(double t) { return (1 - std::cos(PI * t)) / 2; }

// The exponential curves jump to their ends exactly, as the classic equations do.
double Easing::easeInExpo(double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }
// Without the test t = 1 would give 1 - 2^-10, about 0.999.
double Easing::easeOutExpo(double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }
double Easing::easeInOutExpo(double t) {
    if (t == 0 || t == 1) return t;
    return inOut(t, easeInExpo, easeOutExpo);
}

// Past t = 1 the root's argument is negative and the result is NaN.
double Easing::easeInCirc(double t) { return 1 - std::sqrt(1 - t * t); }
double Easing::easeOutCirc(double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
double Easing::easeInOutCirc(double t) { return inOut(t, easeInCirc, easeOutCirc); }

double Easing::easeInBack(double t, double s) { return t * t * ((s + 1) * t - s); }
double Easing::easeOutBack(double t, double s) { return 1 - easeInBack(1 - t, s); }
double Easing::easeInOutBack(double t, double s) {
    // inOut() halves each curve and so its overshoot; the larger s makes up for it. With s =
    // 1.70158 the dip stays about 0.1.
    s *= 1.525;
    return inOut(
        t, [s](double u) { return easeInBack(u, s); }, [s](double u) { return easeOutBack(u, s); });
}

double Easing::easeInElastic(double t, double amplitude, double period) {
    if (t == 0 || t == 1) return t;
    // Time is counted from the end, so u runs from -1 to 0 and the swings grow towards it.
    return -Elastic(amplitude, period, 0.3).wave(t - 1, 10);
}

double Easing::easeOutElastic(double t, double amplitude, double period) {
    if (t == 0 || t == 1) return t;
    // The swings shrink around 1, starting from wave(0) + 1 = 0.
    return Elastic(amplitude, period, 0.3).wave(t, -10) + 1;
}

double Easing::easeInOutElastic(double t, double amplitude, double period) {
    if (t == 0 || t == 1) return t;
    // Over u = 2t, with one period (by default 1.5 times the single curves') for the whole.
    Elastic e(amplitude, period, 0.3 * 1.5);
    // u runs from -1 to 1. At the middle wave(0) = -1 gives 0.5 from either formula, so the halves
    // join.
    double u = 2 * t - 1;
    return u < 0 ? -e.wave(u, 10) / 2 : e.wave(u, -10) / 2 + 1;
}

// Four parabolas of the same steepness. K is D squared, so the first reaches 1 at t = 1 / D; the
// later ones dip to 0.75, 0.9375 and 0.984375 and return to 1 where they meet, the last at t = 1.
double Easing::easeOutBounce(double t) {
    constexpr double K = 7.5625, D = 2.75;
    if (t < 1 / D) return K * t * t;
    if (t < 2 / D) {
        t -= 1.5 / D;
        return K * t * t + 0.75;
    }
    if (t < 2.5 / D) {
        t -= 2.25 / D;
        return K * t * t + 0.9375;
    }
    t -= 2.625 / D;
    return K * t * t + 0.984375;
}
double Easing::easeInBounce(double t) { return 1 - easeOutBounce(1 - t); }
double Easing::easeInOutBounce(double t) { return inOut(t, easeInBounce, easeOutBounce); }

Ease Easing::defaultEase() { return easeOutQuad; }

Ease Easing::byName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    Ease e = parse(lower);
    // An unknown name gives the default curve, never null.
    return e ? e : defaultEase();
}

// c is the change, not the end value: b = 10, c = 20 at a quarter of d gives 15 with easeNone. A
// duration of zero or less yields the end value and avoids the division. t is not limited to d
// here.
double Easing::apply(const Ease& ease, double t, double b, double c, double d) {
    if (d <= 0) return b + c;
    return b + c * ease(t / d);
}

} // namespace runtime::tween
