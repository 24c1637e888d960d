/*
 * Keeps one painter and placement for each type name, and builds the standard set at the first
 * call of standard(), which hands out that same object until the program ends.
 */
#include "ShapeRegistry.h"

#include "CreatureShapes.h"
#include "LandShapes.h"
#include "SkyShapes.h"
#include "WaterShapes.h"

#include <stdexcept>

namespace games::marshwell::generator {

const ShapeRegistry& ShapeRegistry::standard() {
    static const ShapeRegistry registry = [] {
        ShapeRegistry r;
        SkyShapes::addTo(r);
        LandShapes::addTo(r);
        WaterShapes::addTo(r);
        CreatureShapes::addTo(r);
        return r;
    }();
    return registry;
}

void ShapeRegistry::add(const std::string& type, Placement placement, ShapePainter paint) {
    // A type added twice keeps the later painter.
    entries_[type] = Entry{std::move(paint), placement};
}

const ShapeRegistry::Entry& ShapeRegistry::find(const std::string& type) const {
    auto it = entries_.find(type);
    if (it == entries_.end()) throw std::runtime_error("no painter for the object type \"" + type + "\"");
    return it->second;
}

} // namespace games::marshwell::generator
