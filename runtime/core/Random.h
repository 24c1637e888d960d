#pragma once
// The random draws of the runtime and every module, in named streams: "game" (the patch
// choice, the sides, the hint draws, the sound address query), "effects" (particles, their
// styles, the ripple) and "decorations" (the menus' particle decorations). `seed` makes runs
// repeatable: it seeds every stream by a fixed rule (seedFor), so a seed fixes the game's
// choices however much the effects draw.
#include "runtime/core/RandomStream.h"

#include <cstdint>
#include <string_view>

namespace runtime::core {

class Random {
public:
    // The stream of that name, made on first use; the reference stays valid for the run.
    static RandomStream& stream(std::string_view name);
    // A number in [0, 1) from the "game" stream.
    static double next();
    // Seeds every stream, present and future, from `seed`.
    static void seed(uint64_t seed);
    // Back to a fixed default seed, for tests.
    static void reset();
    // The seed of stream `name` under the run's seed: the "game" stream takes the run's seed
    // itself, every other stream the run's seed mixed with a hash of its name.
    static uint64_t seedFor(std::string_view name, uint64_t runSeed);
};

} // namespace runtime::core
