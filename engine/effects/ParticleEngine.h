#pragma once
// The particle canvas of difference play: one per game screen, shown on the game object's
// overlay layer. Its particles, styles and drawing are not built yet: it has its display layer
// and its list of emitters, which nothing fills so far.
#include "engine/effects/ParticleEmitter.h"
#include "runtime/display/Sprite.h"

#include <memory>
#include <vector>

namespace engine::effects {

class ParticleEngine {
public:
    // A canvas of width by height pixels.
    ParticleEngine(int width, int height);

    // Shows the canvas; its owner places it.
    const std::shared_ptr<runtime::display::Sprite> displayObject;
    std::vector<std::shared_ptr<ParticleEmitter>> emitters;

    // Every emitter stops being endless: it spends what is left of its budget and dies.
    void makeEmittersFinite();
};

} // namespace engine::effects
