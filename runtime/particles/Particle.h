#pragma once
// One particle of a decoration: where it is, how it moves, how it looks, and how old it is.
// Energy runs from 1 at birth linearly down to 0 at the end of its lifetime.
#include <cstdint>

namespace runtime::particles {

struct Particle {
    double x = 0, y = 0, vx = 0, vy = 0;
    // The scale it was born with, and the one it shows now.
    double birthScale = 1, scale = 1;
    // Radians, from the positive x axis.
    double rotation = 0;
    double age = 0, lifetime = 0, energy = 1;
    // Colour and opacity it is drawn with, unpremultiplied, each 0 to 255.
    double a = 255, r = 255, g = 255, b = 255;
    bool dead = false;
};

} // namespace runtime::particles
