#include "engine/core/Utility.h"

#include "tests/support/CleanEngineTest.h"

#include <cmath>
#include <limits>

namespace engine::core {
namespace {

using runtime::core::Log;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

class UtilityTest : public test::CleanEngineTest {};

TEST_F(UtilityTest, replaceTextFillsPlaceholdersFromTheGameState) {
    GameState::set("a", "1");
    GameState::set("flag", true);
    GameState::set("ratio", 0.4);
    GameState::set("currentMenuScreen", "credits");
    struct Case {
        const char* text;
        const char* expected;
    };
    for (const Case& c : {
             Case{"no placeholders", "no placeholders"},
             Case{"{a}{a}", "11"},
             Case{"x{a}y{currentMenuScreen}z", "x1ycreditsz"},
             Case{"{flag}", "true"},
             Case{"{ratio}", "0.4"},
             Case{"{missing}", "null"},
             Case{"{currentMenuName}", "null"}, // declared text without value
             Case{"{score}", "NaN"},            // declared number never written
             Case{"{}", "null"},
             Case{"{{a}}", "null}"},
             Case{"{a", "{a"},
             Case{"a}", "a}"},
             Case{"a}b{c}", "a}b{c}"},
         }) {
        EXPECT_EQ(Utility::replaceText(c.text), c.expected) << c.text;
    }
}

TEST_F(UtilityTest, splitKeepsEveryPieceBetweenSeparators) {
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(Utility::split("", ','), Pieces({""}));
    EXPECT_EQ(Utility::split("a", ','), Pieces({"a"}));
    EXPECT_EQ(Utility::split("a,,b", ','), Pieces({"a", "", "b"}));
    EXPECT_EQ(Utility::split(",a,", ','), Pieces({"", "a", ""}));
    EXPECT_EQ(Utility::split("x.com, y.com", ','), Pieces({"x.com", " y.com"}));
    EXPECT_EQ(Utility::split("file:///a", '/'), Pieces({"file:", "", "", "a"}));
}

TEST_F(UtilityTest, replaceTextExpandsPlaceholdersInsideValues) {
    GameState::set("gameName", "marshwell");
    GameState::set("host", "example.org");
    GameState::set("param2", "menu");
    GameState::set("link", "https://games.example/?game={gameName}&site={host}&link={param2}");
    EXPECT_EQ(Utility::replaceText("{link}"), "https://games.example/?game=marshwell&site=example.org&link=menu");
}

TEST_F(UtilityTest, replaceTextStopsOnTextsThatNeverFinish) {
    GameState::set("self", "{self}");
    EXPECT_EQ(Utility::replaceText("<{self}>"), "<{self}>");
    EXPECT_TRUE(Log::contains("Utility.replaceText: stopped after 10000 passes"));

    GameState::set("growing", "x{growing}");
    const std::string grown = Utility::replaceText("{growing}");
    EXPECT_EQ(grown, std::string(Utility::MAX_REPLACE_PASSES, 'x') + "{growing}");

    Log::clear();
    GameState::set("big", std::string(2000, 'x') + "{big}");
    const std::string big = Utility::replaceText("{big}");
    EXPECT_LE(big.size(), Utility::MAX_REPLACED_LENGTH);
    EXPECT_GT(big.size(), Utility::MAX_REPLACED_LENGTH - 2000);
    EXPECT_TRUE(Log::contains("Utility.replaceText: stopped, the text would grow past 1048576 characters"));

    GameState::set("ping", "{pong}");
    GameState::set("pong", "{ping}");
    EXPECT_EQ(Utility::replaceText("{ping}"), "{ping}");
}

TEST_F(UtilityTest, replaceTextLogsNothingForTextsThatFinish) {
    Utility::replaceText("{missing} {a}{b}");
    EXPECT_TRUE(Log::lines().empty());
}

struct MathCase {
    const char* text;
    double expected;
};

class ResolveMathString : public ::testing::TestWithParam<MathCase> {};

TEST_P(ResolveMathString, evaluates) {
    const auto& c = GetParam();
    const double got = Utility::resolveMathString(c.text);
    if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(got)) << c.text << " gave " << got;
    else
        EXPECT_EQ(got, c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Binding, ResolveMathString,
    ::testing::Values(MathCase{"8/4/2", 4}, MathCase{"1-2-3", 2}, MathCase{"2*3+1", 8}, MathCase{"100/2-1", 100},
                      MathCase{"1+2*3", 9}, MathCase{"-5", -5}, MathCase{"3*-2", -6}, MathCase{"-3-1", -2},
                      MathCase{"", 0}, MathCase{"2*3*4", 24}, MathCase{"10/4", 2.5}, MathCase{"3--1", 4},
                      MathCase{"2*", 0}, MathCase{"1+2+3+4", 10}, MathCase{"12/2*3", 2}));

INSTANTIATE_TEST_SUITE_P(
    Operands, ResolveMathString,
    ::testing::Values(MathCase{" 2 + 3 ", 5}, MathCase{"0x10", 16}, MathCase{"0x10+1", 17}, MathCase{"abc", NaN},
                      MathCase{"1+abc", NaN}, MathCase{"1e-3", NaN}, MathCase{"1e3", 1000}, MathCase{"1e+3", NaN},
                      MathCase{".5*4", 2}, MathCase{"Infinity-1", INF}));

INSTANTIATE_TEST_SUITE_P(Division, ResolveMathString,
                         ::testing::Values(MathCase{"1/0", INF}, MathCase{"-1/0", -INF}, MathCase{"0/0", NaN},
                                           MathCase{"NaN*0", NaN}));

TEST_F(UtilityTest, resolveMathStringHandlesLongChains) {
    std::string chain = "1";
    for (int i = 0; i < 100000; ++i) chain += "+1";
    EXPECT_EQ(Utility::resolveMathString(chain), 100001);
}

TEST_F(UtilityTest, calculateValueReplacesPlaceholdersFirst) {
    GameState::set("currentScene", 4);
    GameState::set("v", "2+3");
    EXPECT_EQ(Utility::calculateValue("{currentScene}+1"), 5);
    EXPECT_EQ(Utility::calculateValue("{v}*2"), 10);
    EXPECT_TRUE(std::isnan(Utility::calculateValue("{missing}+1")));
}

} // namespace
} // namespace engine::core
