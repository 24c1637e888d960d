#pragma once
// Draws a decoration's particles straight onto whatever it is drawn into, at its own origin,
// unclipped: the particles of every emitter as one display object.
#include "runtime/particles/ParticleRenderer.h"

namespace runtime::particles {

class LayerRenderer : public ParticleRenderer {
public:
    static std::shared_ptr<LayerRenderer> make();

    geom::Rect contentBounds() const override { return bounds_; }
    void renderContent(cairo_t* cr, double alpha) const override;

protected:
    void particlesChanged() override;

private:
    LayerRenderer() = default;
    geom::Rect bounds_;
};

} // namespace runtime::particles
