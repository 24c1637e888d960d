#pragma once
// Painters of what is in the sky: sky, sun, moon, stars, clouds, flying birds, balloons, kites,
// rainbows, far hills and haze.
#include "ShapeRegistry.h"

namespace games::marshwell::generator {

class SkyShapes {
public:
    static void addTo(ShapeRegistry& registry);
};

} // namespace games::marshwell::generator
