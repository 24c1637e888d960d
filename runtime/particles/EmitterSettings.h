#pragma once
// What an emitter makes and how its particles change: a steady rate, the start values of each
// particle and the per-frame actions, all in seconds, pixels and pixels per second. An action
// that is not set does not run.
#include "runtime/geom/Geometry.h"
#include "runtime/particles/Zone.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace runtime::particles {

struct Range {
    double low = 0, high = 0;
};

// A colour with opacity, unpremultiplied, each channel 0 to 255.
struct Tint {
    double a = 255, r = 255, g = 255, b = 255;
};

struct EmitterSettings {
    // Particles per second.
    double rate = 0;
    // Start values.
    Zone position = Zone::point(0, 0);
    Zone velocity = Zone::point(0, 0);
    // Without a lifetime a particle lives until an action removes it.
    std::optional<Range> lifetime;
    Range scale{1, 1};
    // Per-frame actions, run in this order after a particle is born.
    bool age = false, move = true;
    // The velocity is multiplied by 1 - drag * t (never below 0).
    double linearDrag = 0;
    geom::Point acceleration;
    // Each velocity component changes by a random amount in [-drift * t, drift * t].
    double drift = 0;
    // A particle outside this rectangle is removed.
    std::optional<geom::Rect> safeArea;
    // From the birth value to the end value by energy.
    std::optional<Range> fade;        // opacity 0..1
    std::optional<Range> scaleChange; // scale
    std::optional<Tint> tintFrom, tintTo;
    bool rotateToDirection = false;
    // No more particles than this live at once (births over it are skipped).
    size_t maxParticles = 4096;
};

} // namespace runtime::particles
