#pragma once
// Ten pre-rendered particle pictures whose colours step from a first colour toward a second
// one (never reaching it), kept in an engine's picture list and shared by index.
#include <array>
#include <cstdint>

namespace engine::effects {

class ParticleEngine;

class ParticleStyle {
public:
    static constexpr int PARTICLE_VARIATIONS = 10;

    // Renders the pictures (circles of `diameter` pixels; single opaque pixels for 1) from
    // `firstColor` toward `secondColor` (0xRRGGBB) and adds them to the engine.
    ParticleStyle(ParticleEngine& engine, int diameter, uint32_t firstColor, uint32_t secondColor);

    // The engine's picture indices of the ten pictures, lightest step last.
    std::array<unsigned, PARTICLE_VARIATIONS> bitmapIndices{};

    // One of the ten indices, uniformly at random (from the engine's random source).
    unsigned nextParticle();

    // Colour i of the ten: each channel of the first colour moved i tenths toward the second,
    // truncated.
    static uint32_t variation(uint32_t firstColor, uint32_t secondColor, int i);

private:
    ParticleEngine* engine_;
};

} // namespace engine::effects
