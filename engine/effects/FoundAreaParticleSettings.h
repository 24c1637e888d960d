/*
 * Groups compile-time constants for the look, area, speed and life of one spark burst.
 */
#pragma once
// The burst of falling sparks over a found difference.
#include "engine/effects/SpawnAreaType.h"

namespace engine::effects {

struct FoundAreaParticleSettings {
    static constexpr int diameter = 2;
    static constexpr unsigned minColor = 0x766935;
    static constexpr unsigned maxColor = 0xFFFFFF;
    static constexpr int spawnAreaType = SpawnAreaType::CIRCLE;
    static constexpr int spawnSpeedX = 0;
    // With the spread of 1, ParticleEmitter::update turns this into 1.5 up to 2.5, so every spark
    // starts downward.
    static constexpr int spawnSpeedY = 2;
    static constexpr int spawnSpeedXRandom = 2;
    static constexpr int spawnSpeedYRandom = 1;
    static constexpr int spawnRate = 10;
    static constexpr int spawnCount = 50;
    static constexpr int minLife = 10;
    static constexpr int maxLife = 50;
};

} // namespace engine::effects
