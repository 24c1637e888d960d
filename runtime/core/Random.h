#pragma once
// The one source of random draws of the runtime and every module; `seed` makes runs repeatable.
// Besides the default sequence there are named streams, so that draws of one part of the game
// (the play, its effects, the menu decorations) do not shift the draws of another.
#include <cstdint>
#include <random>
#include <string_view>

namespace runtime::core {

class RandomStream {
public:
    // A number in [0, 1).
    double next();
    // A number in [low, high).
    double between(double low, double high) { return low + (high - low) * next(); }
    void seed(uint64_t seed) { engine_.seed(seed); }

private:
    std::mt19937_64 engine_{5489u};
};

class Random {
public:
    // A number in [0, 1).
    static double next();
    // Seeds the default sequence and every named stream (each from this seed and its name).
    static void seed(uint64_t seed);
    // Back to a fixed default seed, for tests.
    static void reset();
    // The named stream "game", "effects" or "decorations"; another name throws
    // std::invalid_argument.
    static RandomStream& stream(std::string_view name);

private:
    static std::mt19937_64& engine();
    static void seedStreams(uint64_t seed);
};

} // namespace runtime::core
