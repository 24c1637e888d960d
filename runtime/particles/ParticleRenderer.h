#pragma once
// The display object of a particle decoration: it advances its emitters on every frame by the
// time the loop's clock moved since the last one, and draws their particles, each emitter's
// with its image. Subclasses decide where the particles are drawn. stop() ends the frames and
// stops the emitters.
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
    // Draws `emitter`'s particles with `image` from now on (after the emitters added before).
    void addEmitter(EmitterPtr emitter, std::shared_ptr<const ParticleImage> image);
    // Advances every emitter by `seconds` and draws again.
    void step(double seconds);
    // Stops every emitter and the frame steps; the particles stay as they were.
    void stop();
    const std::vector<EmitterPtr>& emitters() const { return emitters_; }
    size_t particleCount() const;

protected:
    ParticleRenderer();
    // Starts the frame steps; made objects call it once they are owned.
    void listenToFrames();
    // After the emitters moved: whatever the subclass keeps up to date.
    virtual void particlesChanged() = 0;
    // Blends every particle, offset by (dx, dy), into ARGB32 pixels within `clip`.
    void blendAll(uint8_t* pixels, int strideBytes, const PixelClip& clip, int dx, int dy, double alpha) const;
    // The largest reach of the images, from a particle's centre.
    double largestReach() const;
    // Draws every particle through cairo (any matrix, any target).
    void paintAll(cairo_t* cr, double alpha) const;

private:
    struct Source {
        EmitterPtr emitter;
        std::shared_ptr<const ParticleImage> image;
    };
    std::vector<Source> sources_;
    std::vector<EmitterPtr> emitters_;
    events::ListenerId frameListener_ = 0;
    double lastFrame_ = 0;
};

} // namespace runtime::particles
