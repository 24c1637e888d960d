/*
 * Logs one line per emitter built; its settings keep their in-class defaults.
 */
#include "engine/effects/ParticleEmitter.h"

#include "runtime/core/Log.h"

namespace engine::effects {

ParticleEmitter::ParticleEmitter() { runtime::core::Log::write("ParticleEmitter: created (particles are not built yet)"); }

} // namespace engine::effects
