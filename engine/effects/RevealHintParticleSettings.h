#pragma once
// The sparkle around a difference revealed by the strongest hint, and the settings of the play
// particle engine as a whole (gravity, trails, bounds, jitter, the cap), which every play
// effect shares.
#include "engine/effects/SpawnAreaType.h"

namespace engine::effects {

struct RevealHintParticleSettings {
    static constexpr double gravityX = 0;
    static constexpr double gravityY = 0.1;
    static constexpr bool blur = false;
    static constexpr bool useBounds = true;
    static constexpr bool fizzle = true;
    static constexpr int maxParticles = 50;
    static constexpr int diameter = 3;
    static constexpr unsigned minColor = 0xFFFF00;
    static constexpr unsigned maxColor = 0xFFFFFF;
    static constexpr int spawnAreaType = SpawnAreaType::BORDER;
    static constexpr int spawnSpeedX = 0;
    static constexpr int spawnSpeedY = -1;
    static constexpr int spawnSpeedXRandom = 0;
    static constexpr int spawnSpeedYRandom = 2;
    static constexpr int spawnRate = 10;
    static constexpr int minLife = 10;
    static constexpr int maxLife = 30;
};

} // namespace engine::effects
