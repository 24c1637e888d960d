#pragma once
// One named sequence of random draws (Random::stream): its draws never shift those of
// another stream, so effects can draw as much as they like without changing a seeded game.
#include <cstdint>
#include <random>

namespace runtime::core {

class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 5489u) : engine_(seed) {}
    // A number in [0, 1).
    double next() {
        // 53 random bits, so every double in [0, 1) on the grid 2^-53 is possible.
        return double(engine_() >> 11) * (1.0 / 9007199254740992.0);
    }
    void seed(uint64_t s) { engine_.seed(s); }

private:
    std::mt19937_64 engine_;
};

} // namespace runtime::core
