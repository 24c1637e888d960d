#pragma once
// Deterministic pseudo-random numbers for procedural detail: the same seed gives the same
// picture on every machine (std::mt19937's sequence is fixed by the standard; the conversion to
// ranges is done here because the standard distributions are not).
#include <cstdint>
#include <random>

namespace games::marshwell::generator {

class Random {
public:
    explicit Random(uint64_t seed) : engine_(seed) {}

    // In [0, 1).
    double next() { return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
    // In [lo, hi].
    int integer(int lo, int hi) { return lo + static_cast<int>(next() * (hi - lo + 1)); }

private:
    std::mt19937_64 engine_;
};

} // namespace games::marshwell::generator
