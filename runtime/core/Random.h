#pragma once
// The one source of random draws of the runtime and every module; `seed` makes runs repeatable.
#include <cstdint>
#include <random>

namespace runtime::core {

class Random {
public:
    // A number in [0, 1).
    static double next();
    static void seed(uint64_t seed);
    // Back to a fixed default seed, for tests.
    static void reset();

private:
    static std::mt19937_64& engine();
};

} // namespace runtime::core
