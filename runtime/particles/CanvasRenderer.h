#pragma once
// Draws a decoration's particles each frame into a canvas of its own, a fixed rectangle of its
// coordinate space; what falls outside the canvas is not drawn.
#include "runtime/particles/ParticleRenderer.h"

namespace runtime::particles {

class CanvasRenderer : public ParticleRenderer {
public:
    static std::shared_ptr<CanvasRenderer> make(const geom::Rect& canvas);

protected:
    void particlesChanged() override { redraw(canvas_); }

private:
    explicit CanvasRenderer(const geom::Rect& canvas) : canvas_(canvas) {}
    geom::Rect canvas_;
};

} // namespace runtime::particles
