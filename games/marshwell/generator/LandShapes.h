#pragma once
// Painters of the land: banks, trees, houses, windmills, fences, bushes, flowers, mushrooms,
// rocks, signposts, lanterns, snowmen and far tree lines.
#include "ShapeRegistry.h"

namespace games::marshwell::generator {

class LandShapes {
public:
    static void addTo(ShapeRegistry& registry);
};

} // namespace games::marshwell::generator
