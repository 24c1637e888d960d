#include "runtime/core/Random.h"

#include <array>
#include <stdexcept>
#include <string>

namespace runtime::core {

namespace {

constexpr std::array<std::string_view, 3> STREAM_NAMES = {"game", "effects", "decorations"};

std::array<RandomStream, STREAM_NAMES.size()>& streams() {
    static std::array<RandomStream, STREAM_NAMES.size()> all;
    return all;
}

// 53 random bits, so every double in [0, 1) on the grid 2^-53 is possible.
double unit(uint64_t bits) { return double(bits >> 11) * (1.0 / 9007199254740992.0); }

// A stream's own seed: the run's seed mixed with the stream's name (FNV-1a, then splitmix64), so
// that the streams of one run differ from each other and from the default sequence.
uint64_t streamSeed(uint64_t seed, std::string_view name) {
    uint64_t h = 1469598103934665603ull;
    for (char c : name) h = (h ^ uint8_t(c)) * 1099511628211ull;
    uint64_t z = seed + h + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

double RandomStream::next() { return unit(engine_()); }

std::mt19937_64& Random::engine() {
    static std::mt19937_64 e = [] {
        const uint64_t s = std::random_device{}();
        seedStreams(s);
        return std::mt19937_64{s};
    }();
    return e;
}

double Random::next() { return unit(engine()()); }

void Random::seedStreams(uint64_t s) {
    for (size_t i = 0; i < STREAM_NAMES.size(); i++) streams()[i].seed(streamSeed(s, STREAM_NAMES[i]));
}

void Random::seed(uint64_t s) {
    engine().seed(s);
    seedStreams(s);
}

void Random::reset() { seed(5489u); }

RandomStream& Random::stream(std::string_view name) {
    engine(); // an unseeded run seeds its streams at random too
    for (size_t i = 0; i < STREAM_NAMES.size(); i++)
        if (STREAM_NAMES[i] == name) return streams()[i];
    throw std::invalid_argument("Random::stream: no stream named \"" + std::string(name) + "\"");
}

} // namespace runtime::core
