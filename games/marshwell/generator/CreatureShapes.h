#pragma once
// Painters of the animals: ducks, swans, herons, fish, frogs, turtles, dragonflies, butterflies,
// fireflies, snails, small birds, owls and rabbits.
#include "ShapeRegistry.h"

namespace games::marshwell::generator {

class CreatureShapes {
public:
    static void addTo(ShapeRegistry& registry);
};

} // namespace games::marshwell::generator
