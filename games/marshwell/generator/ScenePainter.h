#pragma once
// Paints a scene's picture from its description: every object in order, then the time-of-day
// tint, then what glows over the tint.
#include "SceneDescription.h"
#include "ShapeRegistry.h"
#include "Surface.h"

namespace games::marshwell::generator {

class ScenePainter {
public:
    explicit ScenePainter(const ShapeRegistry& shapes) : shapes_(shapes) {}

    // The scene's picture; with `applied`, the picture with that difference made.
    Surface paint(const SceneDescription& scene, const Difference* applied = nullptr) const;
    // Into a context whose user space is the picture's, without clipping (for menu pictures).
    // The tint, when the scene has one, covers the context's whole clip.
    void paintInto(cairo_t* cr, const SceneDescription& scene, const Difference* applied) const;

private:
    void paintObject(cairo_t* cr, const SceneObject& object, const nlohmann::json& props, const std::string& where,
                     PaintPass pass) const;

    const ShapeRegistry& shapes_;
};

} // namespace games::marshwell::generator
