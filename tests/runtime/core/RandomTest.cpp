// Named random streams: repeatable from one seed, independent of each other and of the default
// sequence, and only the three names the game uses.
#include "tests/support/RuntimeFixture.h"

#include "runtime/core/Random.h"

#include <stdexcept>
#include <vector>

using runtime::core::Random;

namespace {

class RandomTest : public runtime::testing::RuntimeFixture {};

std::vector<double> draws(const char* stream, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; i++) out.push_back(Random::stream(stream).next());
    return out;
}

TEST_F(RandomTest, StreamsRepeatFromTheSeedAndDoNotShiftEachOther) {
    Random::seed(7);
    const auto decorations = draws("decorations", 5);
    const auto game = draws("game", 5);
    Random::seed(7);
    // Draws of the default sequence and of other streams first change nothing here.
    Random::next();
    draws("effects", 3);
    draws("game", 2);
    EXPECT_EQ(draws("decorations", 5), decorations);
    Random::seed(7);
    EXPECT_EQ(draws("game", 5), game);
    EXPECT_NE(game, decorations);
    Random::seed(8);
    EXPECT_NE(draws("decorations", 5), decorations);
    for (double d : decorations) {
        EXPECT_GE(d, 0);
        EXPECT_LT(d, 1);
    }
}

TEST_F(RandomTest, AnotherNameIsRefused) { EXPECT_THROW(Random::stream("music"), std::invalid_argument); }

} // namespace
