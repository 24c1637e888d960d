#include "engine/effects/ParticleEngine.h"

#include "runtime/core/Log.h"

namespace engine::effects {

ParticleEngine::ParticleEngine(int width, int height) : displayObject(std::make_shared<runtime::display::Sprite>()) {
    // Sparks are drawn over the pictures and never take a click meant for them.
    displayObject->setMouseEnabled(false);
    displayObject->setMouseChildren(false);
    runtime::core::Log::write("ParticleEngine: created, " + std::to_string(width) + "x" + std::to_string(height) +
                              " (particles are not built yet)");
}

void ParticleEngine::makeEmittersFinite() {
    for (const auto& emitter : emitters) emitter->infinite = false;
}

} // namespace engine::effects
