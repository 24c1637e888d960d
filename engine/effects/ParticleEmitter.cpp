/*
 * Turns an emitter's settings into particles: each update draws a speed, place, life and picture
 * per spawn and passes them to the engine's addParticle. Speeds, places and lives come from the
 * engine's random in a fixed order, so reordering the draws changes the result of a scripted
 * source.
 */
#include "engine/effects/ParticleEmitter.h"

#include "engine/GameState.h"
#include "engine/effects/ParticleEngine.h"

#include <cmath>

namespace engine::effects {

ParticleEmitter::ParticleEmitter(std::shared_ptr<ParticleStyle> style) : particleStyle(std::move(style)) {}

std::shared_ptr<ParticleEmitter> ParticleEmitter::create(ParticleEngine& engine) {
    auto emitter = std::make_shared<ParticleEmitter>(engine.commonStyle());
    engine.addEmitter(emitter);
    return emitter;
}

void ParticleEmitter::setSpawnArea(int type, double x, double y, double width, double height) {
    spawnAreaType = type;
    spawnAreaPosition = {x, y};
    spawnAreaWidth = width;
    spawnAreaHeight = height == -1 ? width : height;
}

double ParticleEmitter::speedScale() {
    // At 60 frames per second the factor is 0.5, so a spark covers the same distance per second as
    // at 30.
    const double rate = GameState::getNumber("orgFrameRate");
    // A rate that is no positive number would make every spark endlessly fast (or reversed).
    return std::isfinite(rate) && rate > 0 ? 30 / rate : 1;
}

runtime::geom::Point ParticleEmitter::spawnPoint(ParticleEngine& engine) const {
    const runtime::geom::Point p = spawnAreaPosition;
    const double w = spawnAreaWidth, h = spawnAreaHeight;
    switch (spawnAreaType) {
    case SpawnAreaType::RECTANGLE: {
        const double x = p.x + engine.random() * w;
        return {x, p.y + engine.random() * h};
    }
    // The position is the centre here, not a corner, and width and height act as radii: a width of
    // 10 reaches up to 10 pixels to each side.
    case SpawnAreaType::CIRCLE: {
        const double a = engine.random() * 2 * M_PI;
        const double x = p.x + std::sin(a) * (w * engine.random());
        return {x, p.y + std::cos(a) * (h * engine.random())};
    }
    case SpawnAreaType::BORDER: {
        double x = p.x + engine.random() * w;
        double y = p.y + engine.random() * h;
        // Half the points snap sideways, half up or down: with a left edge of 0 and a width of
        // 100, x = 30 goes to 0 and x = 70 to 100.
        if (engine.random() < 0.5)
            x = x < p.x + w / 2 ? p.x : p.x + w;
        else
            y = y < p.y + h / 2 ? p.y : p.y + h;
        return {x, y};
    }
    default: return p;
    }
}

void ParticleEmitter::update(ParticleEngine& engine) {
    if (dead) return;
    const double scale = speedScale();
    for (int i = 0; i < spawnRate; ++i) {
        double speedX = spawnSpeedX + engine.random() * spawnSpeedXRandom - spawnSpeedXRandom / 2;
        double speedY = spawnSpeedY + engine.random() * spawnSpeedYRandom - spawnSpeedYRandom / 2;
        speedX *= scale;
        speedY *= scale;
        const runtime::geom::Point at = spawnPoint(engine);
        // Truncation keeps maxLife out of reach: 10 to 50 with a draw of 0.99 gives 49.6, so 49.
        const int life = int(minLife + engine.random() * (maxLife - minLife));
        engine.addParticle(at.x, at.y, speedX, speedY, life, particleStyle ? particleStyle->nextParticle() : 0);
        // An endless emitter skips the decrement, so its budget is still whole if it is made
        // finite later. A budget of 25 at rate 10 spawns 10, 10 and 5.
        if (!infinite && --numParticles <= 0) break;
    }
    if (!infinite && numParticles <= 0) dead = true;
}

} // namespace engine::effects
