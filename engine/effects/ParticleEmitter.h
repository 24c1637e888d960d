#pragma once
// Feeds an engine particles from a spawn area at a rate per frame: endlessly, or within a
// budget after which it dies and the engine drops it.
#include "engine/effects/SpawnAreaType.h"
#include "runtime/geom/Geometry.h"

#include <memory>

namespace engine::effects {

class ParticleEngine;
class ParticleStyle;

class ParticleEmitter {
public:
    // A new emitter registered with the engine, spawning from the engine's next step on, with
    // the engine's common style.
    static std::shared_ptr<ParticleEmitter> create(ParticleEngine& engine);

    int spawnAreaType = SpawnAreaType::POINT;
    runtime::geom::Point spawnAreaPosition{0, 0};
    double spawnAreaWidth = 10, spawnAreaHeight = 10;
    // Particles spawned per frame.
    int spawnRate = 10;
    // Remaining budget of a finite emitter.
    int numParticles = 40;
    // True: the budget is neither spent nor tested.
    bool infinite = false;
    // A finite emitter that has spent its budget; the engine drops it.
    bool dead = false;
    // Mean spawn velocity and the full width of the uniform spread around it, pixels per
    // frame at 30 frames per second.
    double spawnSpeedX = 0, spawnSpeedY = 0, spawnSpeedXRandom = 0, spawnSpeedYRandom = 0;
    // Particle lives in frames, from minLife to maxLife - 1.
    int minLife = 200, maxLife = 300;
    std::shared_ptr<ParticleStyle> particleStyle;

    // The spawn area; a height of -1 is a height equal to the width.
    void setSpawnArea(int type, double x, double y, double width = 0, double height = -1);
    // Spawns this frame's particles into the engine.
    void update(ParticleEngine& engine);

    // The factor of spawn speeds: 30 divided by the game state's orgFrameRate, which counts as
    // 30 when it is no positive number.
    static double speedScale();

    explicit ParticleEmitter(std::shared_ptr<ParticleStyle> style);

private:
    runtime::geom::Point spawnPoint(ParticleEngine& engine) const;
};

} // namespace engine::effects
