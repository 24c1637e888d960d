#pragma once
// Draws a decoration's particles wherever they are, at its own origin, unclipped: its area
// follows the particles of every emitter, which it shows as one display object.
#include "runtime/particles/ParticleRenderer.h"

namespace runtime::particles {

class LayerRenderer : public ParticleRenderer {
public:
    static std::shared_ptr<LayerRenderer> make();

protected:
    void particlesChanged() override;

private:
    LayerRenderer() = default;
};

} // namespace runtime::particles
