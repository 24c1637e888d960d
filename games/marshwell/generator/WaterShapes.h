#pragma once
// Painters of the water and what floats or stands in it: water, ripples, reeds, cattails,
// lily pads, boats, sailboats, bridges, docks, buoys, logs and ice floes.
#include "ShapeRegistry.h"

namespace games::marshwell::generator {

class WaterShapes {
public:
    static void addTo(ShapeRegistry& registry);
};

} // namespace games::marshwell::generator
