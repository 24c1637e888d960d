#include "runtime/core/Random.h"

#include <map>
#include <string>

namespace runtime::core {

namespace {
struct Streams {
    uint64_t runSeed = std::random_device{}();
    std::map<std::string, RandomStream, std::less<>> byName;
};
Streams& streams() {
    static Streams s;
    return s;
}
// FNV-1a, 64 bits: a fixed hash, the same in every build.
uint64_t hashOf(std::string_view text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}
} // namespace

uint64_t Random::seedFor(std::string_view name, uint64_t runSeed) {
    return name == "game" ? runSeed : runSeed ^ hashOf(name);
}

RandomStream& Random::stream(std::string_view name) {
    auto& s = streams();
    auto it = s.byName.find(name);
    if (it == s.byName.end()) it = s.byName.emplace(std::string(name), RandomStream(seedFor(name, s.runSeed))).first;
    return it->second;
}

double Random::next() {
    static RandomStream& game = stream("game");
    return game.next();
}

void Random::seed(uint64_t runSeed) {
    auto& s = streams();
    s.runSeed = runSeed;
    for (auto& [name, stream] : s.byName) stream.seed(seedFor(name, runSeed));
}

void Random::reset() { seed(5489u); }

} // namespace runtime::core
