#pragma once
// The display object of a particle decoration: it advances its emitters on every frame by the
// time the loop's clock moved since the last one, and draws their particles, each emitter's
// with its image, into a picture of its own that covers the area the subclass chooses; that
// picture is what it shows. stop() ends the frames and stops the emitters.
#include "runtime/bitmap/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/particles/Emitter.h"
#include "runtime/particles/MaskBlend.h"
#include "runtime/particles/ParticleImage.h"

#include <memory>
#include <vector>

namespace runtime::particles {

class ParticleRenderer : public display::DisplayObject {
public:
    // A frame step longer than this (a stalled loop) is cut to it.
    static constexpr double MAX_STEP_SECONDS = 0.25;

    ~ParticleRenderer() override;
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;
    // Draws `emitter`'s particles with `image` from now on (after the emitters added before).
    void addEmitter(EmitterPtr emitter, std::shared_ptr<const ParticleImage> image);
    // Advances every emitter by `seconds` and draws again.
    void step(double seconds);
    // Stops every emitter and the frame steps; the particles stay as they were.
    void stop();
    const std::vector<EmitterPtr>& emitters() const { return emitters_; }
    size_t particleCount() const;
    // The area the particles are drawn in, in own coordinates, and what was drawn there.
    const geom::Rect& area() const { return area_; }
    const bitmap::BitmapData* picture() const { return picture_.get(); }

    geom::Rect contentBounds() const override { return area_; }
    void renderContent(cairo_t* cr, double alpha) const override;

protected:
    ParticleRenderer();
    // Starts the frame steps; made objects call it once they are owned.
    void listenToFrames();
    // After the emitters moved: the subclass draws again, through redraw().
    virtual void particlesChanged() = 0;
    // Draws every particle into the picture, which then covers `area` (whole pixels); the
    // picture is made larger only when the area outgrows it.
    void redraw(const geom::Rect& area);
    // The largest reach of the images, from a particle's centre.
    double largestReach() const;

private:
    struct Source {
        EmitterPtr emitter;
        std::shared_ptr<const ParticleImage> image;
    };
    std::vector<Source> sources_;
    std::vector<EmitterPtr> emitters_;
    events::ListenerId frameListener_ = 0;
    double lastFrame_ = 0;
    geom::Rect area_;
    std::unique_ptr<bitmap::BitmapData> picture_;
    cairo_pattern_t* pattern_ = nullptr;
};

} // namespace runtime::particles
