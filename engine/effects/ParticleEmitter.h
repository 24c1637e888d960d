#pragma once
// One emitter of the play particle engine; the engine is not built yet, so an emitter only
// keeps its budget settings.
namespace engine::effects {

class ParticleEmitter {
public:
    ParticleEmitter();
    // Remaining budget of a finite emitter.
    int numParticles = 40;
    // True: the budget is neither spent nor tested.
    bool infinite = false;
};

} // namespace engine::effects
