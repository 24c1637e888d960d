#pragma once
// Draws a decoration's particles each frame into a canvas picture of its own (a rectangle of its
// coordinate space); what falls outside the canvas is not drawn.
#include "runtime/bitmap/BitmapData.h"
#include "runtime/particles/ParticleRenderer.h"

namespace runtime::particles {

class CanvasRenderer : public ParticleRenderer {
public:
    static std::shared_ptr<CanvasRenderer> make(const geom::Rect& canvas);
    ~CanvasRenderer() override;
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    const bitmap::BitmapData& canvas() const { return *canvas_; }
    geom::Rect contentBounds() const override { return area_; }
    void renderContent(cairo_t* cr, double alpha) const override;

protected:
    void particlesChanged() override;

private:
    explicit CanvasRenderer(const geom::Rect& canvas);
    geom::Rect area_;
    std::unique_ptr<bitmap::BitmapData> canvas_;
    cairo_pattern_t* pattern_;
};

} // namespace runtime::particles
