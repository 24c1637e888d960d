#include "runtime/core/Random.h"

namespace runtime::core {

std::mt19937_64& Random::engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}

double Random::next() {
    // 53 random bits, so every double in [0, 1) on the grid 2^-53 is possible.
    return double(engine()() >> 11) * (1.0 / 9007199254740992.0);
}

void Random::seed(uint64_t s) { engine().seed(s); }
void Random::reset() { engine().seed(5489u); }

} // namespace runtime::core
