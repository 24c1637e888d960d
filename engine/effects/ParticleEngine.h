#pragma once
// The particle canvas of difference play: a transparent bitmap with the state of its
// particles, stepped once per frame of the display object it is registered with. Emitters feed
// it; one cap bounds its live particles whatever emitted them, the oldest going first. Motion
// is a position-based step (the velocity is the position less the previous one) with damping,
// gravity, optional jitter and mirroring at the canvas edges.
//
// Each frame clears only the pixels its particles covered in the frame before and tells its
// bitmap only those and the ones covered now, so a canvas with no particles costs nothing and
// a few sparks repaint a few small rectangles of the stage. Particle state lives in parallel
// lists whose capacity stays, so a running burst allocates nothing per frame.
#include "engine/effects/ParticleEmitter.h"
#include "engine/effects/ParticleStyle.h"
#include "runtime/bitmap/BitmapData.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/EventDispatcher.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine::effects {

class ParticleEngine {
public:
    // A canvas of width by height pixels (at least 1 by 1), cleared to transparent.
    ParticleEngine(int width, int height);
    ~ParticleEngine();
    ParticleEngine(const ParticleEngine&) = delete;
    ParticleEngine& operator=(const ParticleEngine&) = delete;

    // Trails: each frame fades the canvas instead of clearing it.
    bool particlesBlur = false;
    double particlesGravityX = 0;
    double particlesGravityY = 1;
    // Mirror particles back at the canvas edges.
    bool particlesUseBounds = true;
    // Random jitter of every particle at every step.
    bool particlesFizzle = false;
    // Cap on live particles; the oldest go first.
    int maxParticles = 1000;

    // Shows the canvas; its owner places it.
    const std::shared_ptr<runtime::display::Sprite> displayObject;
    // In order of creation; owners may walk it.
    std::vector<std::shared_ptr<ParticleEmitter>> emitters;

    // Draws in [0, 1): the "effects" stream unless a test scripts it.
    std::function<double()> random;

    void addEmitter(std::shared_ptr<ParticleEmitter> emitter);
    unsigned numParticles() const { return unsigned(life_.size()); }
    // A particle at (x, y) moving by (speedX, speedY) per frame.
    void addParticle(double x, double y, double speedX, double speedY, int life, unsigned picture);
    // Appends a particle picture; answers the new length of the list (its index + 1).
    unsigned addParticleBitmap(runtime::bitmap::BitmapDataPtr picture);
    // Steps the engine on every frame of `source` (until the engine ends).
    void registerFrameEvent(runtime::display::DisplayObject& source);
    // One step: spawning, motion, lives, the cap, then render().
    void update();
    // Redraws the canvas.
    void render();
    // Every emitter stops being endless: it spends what is left of its budget and dies.
    void makeEmittersFinite();

    // The style of emitters that are given none: 5-pixel circles from red to yellow, made
    // with the first emitter of this engine.
    std::shared_ptr<ParticleStyle> commonStyle();

    const runtime::bitmap::BitmapDataPtr& canvas() const { return canvas_; }
    // The bitmap that shows the canvas inside displayObject.
    const std::shared_ptr<runtime::display::Bitmap>& canvasBitmap() const { return bitmap_; }
    // A particle's position, previous position, life and picture index (tests, benchmarks).
    struct Particle {
        double x, y, previousX, previousY;
        int life;
        unsigned picture;
    };
    Particle particle(size_t i) const { return {x_[i], y_[i], px_[i], py_[i], life_[i], picture_[i]}; }

private:
    void removeParticles(size_t keepFrom, bool onlyMarked);
    void tellChanged(const std::vector<runtime::geom::Rect>& areas);
    // Joins rectangles that overlap or lie within a few pixels of each other.
    static void mergeNearby(std::vector<runtime::geom::Rect>& areas);

    runtime::bitmap::BitmapDataPtr canvas_;
    std::shared_ptr<runtime::display::Bitmap> bitmap_;
    std::vector<double> x_, y_, px_, py_;
    std::vector<int> life_;
    std::vector<unsigned> picture_;
    std::vector<runtime::bitmap::BitmapDataPtr> pictures_;
    std::shared_ptr<ParticleStyle> commonStyle_;
    // The rectangles drawn in the last frame and in this one, in canvas pixels.
    std::vector<runtime::geom::Rect> drawn_, drawing_, changed_;
    std::weak_ptr<runtime::events::EventDispatcher> frameSource_;
    runtime::events::ListenerId frameListener_ = 0;
};

} // namespace engine::effects
