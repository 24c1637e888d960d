/*
 * Checks the text and arithmetic helpers of Utility against literal expected results. Placeholder
 * tests first write values into GameState, because replaceText and calculateValue look their keys
 * up there, and they read Log to tell a text that finished from one that was stopped. The
 * arithmetic cases are tables run through one parameterized test body, which needs its own branch
 * for NaN. The expected values record how the helpers behave, including where that differs from
 * ordinary arithmetic.
 */
#include "engine/core/Utility.h"

#include "tests/support/CleanEngineTest.h"
#include "tests/support/TestNames.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::core {
namespace {

using runtime::core::Log;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Some tests expect an empty log without clearing it first, so they depend on the base fixture
// starting each test with no log lines.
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
    // A key runs from the first "{" to the next "}", so "{{a}}" looks up "{a", gets "null" and
    // keeps the last brace. A "}" standing before the first "{" ends the work: "a}b{c}" comes back
    // unchanged instead of ending in "null".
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
    // N separators always give N + 1 pieces, so even an empty text gives one empty piece. Blanks
    // around a piece are kept; callers that want them gone must trim.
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

TEST_F(UtilityTest, replaceTextFinishesLongTextsWhole) {
    GameState::set("w", "x");
    std::string many;
    // 60000 characters shrink to 20000 here, so a high number of replacements alone must not count
    // as a text that never finishes.
    for (int i = 0; i < 20000; ++i) many += "{w}";
    EXPECT_EQ(Utility::replaceText(many), std::string(20000, 'x'));

    // Values with placeholders, also where a "}" closes a key that a value opened.
    GameState::set("open", "<{");
    GameState::set("two", "{w}{w}");
    GameState::set("four", "{two}{two}");
    // "{four}" becomes two "{two}", then four "{w}", then "xxxx". "{open}" leaves "<{" in front of
    // "w}>", which together read "<{w}>" and become "<x>".
    EXPECT_EQ(Utility::replaceText("{four}{open}w}>"), "xxxx<x>");
    EXPECT_TRUE(Log::lines().empty());
}

// Whether a log line holds `part`.
bool logHas(const std::string& part) {
    for (const std::string& line : Log::lines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(UtilityTest, replaceTextStopsOnTextsThatNeverFinish) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> vars;
        std::string text;
        std::vector<std::string> reached; // where it may stop: the texts it would keep going round
        std::string logged;
    };
    const std::string noEnd = "leads back to itself without end";
    const std::string tooLong = "Utility.replaceText: stopped, the text would grow past 1048576 characters";
    // The first three cases run in a circle at constant length, so only recognising the repetition
    // can end them. The last two never repeat a text and must hit the length limit. They gain one
    // character per round, so they stop at exactly MAX_REPLACED_LENGTH: "{growing}" takes 9 of
    // those characters and "{front}" takes 7.
    for (const Case& c : {
             Case{"its own value", {{"self", "{self}"}}, "<{self}>", {"<{self}>"}, noEnd},
             Case{"through another value",
                  {{"self", "{other}"}, {"other", "{self}"}},
                  "{self}",
                  {"{self}", "{other}"},
                  noEnd},
             Case{"between text that stays",
                  {{"self", "{b}"}, {"b", "{c}"}, {"c", "{self}"}},
                  "a{self}z",
                  {"a{self}z", "a{b}z", "a{c}z"},
                  noEnd},
             Case{"growing by one",
                  {{"growing", "x{growing}"}},
                  "{growing}",
                  {std::string(Utility::MAX_REPLACED_LENGTH - 9, 'x') + "{growing}"},
                  tooLong},
             Case{"growing in front",
                  {{"front", "{front}x"}},
                  "{front}",
                  {"{front}" + std::string(Utility::MAX_REPLACED_LENGTH - 7, 'x')},
                  tooLong},
         }) {
        // All cases share one test, so a message or value left from the previous case could make
        // this one pass wrongly.
        Log::clear();
        GameState::reset();
        for (auto& [name, value] : c.vars) GameState::set(name, value);
        const std::string got = Utility::replaceText(c.text);
        // Any text of the circle is accepted, which leaves open how many rounds pass before the
        // repetition is noticed. The failure message is cut to 40 characters because a text may be
        // about a million long.
        EXPECT_NE(std::find(c.reached.begin(), c.reached.end(), got), c.reached.end())
            << c.name << ": stopped at a text of " << got.size() << " characters: " << got.substr(0, 40);
        EXPECT_TRUE(logHas(c.logged)) << c.name;
    }

    // Each value doubles the placeholders of the next one without growing the text: 2^40
    // replacements would be needed.
    Log::clear();
    GameState::reset();
    // Neither other limit applies here: the text stays short and does not circle. What ends it is
    // a separate count of all characters put in by values.
    for (int i = 0; i < 40; ++i)
        GameState::set("d" + std::to_string(i), "{d" + std::to_string(i + 1) + "}{d" + std::to_string(i + 1) + "}");
    GameState::set("d40", "");
    EXPECT_FALSE(Utility::replaceText("{d0}").empty());
    EXPECT_TRUE(Log::contains("Utility.replaceText: stopped, the values put in would pass 16777216 characters"));

    Log::clear();
    GameState::set("big", std::string(2000, 'x') + "{big}");
    const std::string big = Utility::replaceText("{big}");
    // Each round adds 2000 characters net, so after k rounds the text has 2000k + 5. With the
    // limit of 1048576 the last round that fits is 524, giving 1048005. A replacement that would
    // pass the limit is not made at all, rather than cut short.
    EXPECT_LE(big.size(), Utility::MAX_REPLACED_LENGTH);
    EXPECT_GT(big.size(), Utility::MAX_REPLACED_LENGTH - 2000);
    EXPECT_TRUE(Log::contains(tooLong));
}

TEST_F(UtilityTest, replaceTextLogsNothingForTextsThatFinish) {
    Utility::replaceText("{missing} {a}{b}");
    EXPECT_TRUE(Log::lines().empty());
}

struct MathCase {
    const char* text;
    double expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MathCase. The quotes keep empty and blank-padded texts visible.
void PrintTo(const MathCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }

class ResolveMathString : public ::testing::TestWithParam<MathCase> {};

TEST_P(ResolveMathString, evaluates) {
    const auto& c = GetParam();
    const double got = Utility::resolveMathString(c.text);
    // NaN compares unequal even to itself, so EXPECT_EQ could never pass for those cases.
    if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(got)) << c.text << " gave " << got;
    else
        EXPECT_EQ(got, c.expected) << c.text;
}

// The results fit splitting at the first "/", then the first "*", and only then at "+" or "-",
// with everything to the right as one operand. So "1+2*3" is (1+2)*3 = 9, "12/2*3" is 12/(2*3) = 2
// and "1-2-3" is 1-(2-3) = 2. An empty operand counts as 0, which is how "-3-1" becomes 0-(3-1) =
// -2.
INSTANTIATE_TEST_SUITE_P(Binding, ResolveMathString,
                         ::testing::Values(MathCase{"8/4/2", 4}, MathCase{"1-2-3", 2}, MathCase{"2*3+1", 8},
                                           MathCase{"100/2-1", 100}, MathCase{"1+2*3", 9}, MathCase{"-5", -5},
                                           MathCase{"3*-2", -6}, MathCase{"-3-1", -2}, MathCase{"", 0},
                                           MathCase{"2*3*4", 24}, MathCase{"10/4", 2.5}, MathCase{"3--1", 4},
                                           MathCase{"2*", 0}, MathCase{"1+2+3+4", 10}, MathCase{"12/2*3", 2}),
                         testnames::NameByText());

// Signs inside an exponent are taken as operators: "1e-3" is split into "1e" and "3", and "1e" is
// no number, hence NaN. "1e3" has no sign and is read whole.
INSTANTIATE_TEST_SUITE_P(Operands, ResolveMathString,
                         ::testing::Values(MathCase{" 2 + 3 ", 5}, MathCase{"0x10", 16}, MathCase{"0x10+1", 17},
                                           MathCase{"abc", NaN}, MathCase{"1+abc", NaN}, MathCase{"1e-3", NaN},
                                           MathCase{"1e3", 1000}, MathCase{"1e+3", NaN}, MathCase{".5*4", 2},
                                           MathCase{"Infinity-1", INF}),
                         testnames::NameByText());

INSTANTIATE_TEST_SUITE_P(Division, ResolveMathString,
                         ::testing::Values(MathCase{"1/0", INF}, MathCase{"-1/0", -INF}, MathCase{"0/0", NaN},
                                           MathCase{"NaN*0", NaN}),
                         testnames::NameByText());

// An evaluation that called itself once per operator would nest 100000 levels deep here.
TEST_F(UtilityTest, resolveMathStringHandlesLongChains) {
    std::string chain = "1";
    for (int i = 0; i < 100000; ++i) chain += "+1";
    EXPECT_EQ(Utility::resolveMathString(chain), 100001);
}

TEST_F(UtilityTest, calculateValueReplacesPlaceholdersFirst) {
    GameState::set("currentScene", 4);
    GameState::set("v", "2+3");
    EXPECT_EQ(Utility::calculateValue("{currentScene}+1"), 5);
    // Values are put in as plain text without brackets, so this evaluates "2+3*2", and the binding
    // of "*" makes it (2+3)*2 = 10. In the next line the missing key becomes the text "null",
    // which is no number.
    EXPECT_EQ(Utility::calculateValue("{v}*2"), 10);
    EXPECT_TRUE(std::isnan(Utility::calculateValue("{missing}+1")));
}

} // namespace
} // namespace engine::core
