#pragma once
// The burst of red sparks in every direction at a missed click.
#include "engine/effects/SpawnAreaType.h"

namespace engine::effects {

struct BadClickParticleSettings {
    static constexpr int diameter = 2;
    static constexpr unsigned minColor = 0xFF0000;
    static constexpr unsigned maxColor = 0xBB0000;
    static constexpr int spawnAreaType = SpawnAreaType::POINT;
    static constexpr int spawnSpeedX = 0;
    static constexpr int spawnSpeedY = 0;
    static constexpr int spawnSpeedXRandom = 10;
    static constexpr int spawnSpeedYRandom = 10;
    static constexpr int spawnRate = 20;
    static constexpr int spawnCount = 50;
    static constexpr int minLife = 10;
    static constexpr int maxLife = 20;
};

} // namespace engine::effects
