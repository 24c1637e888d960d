/*
 * Pins down how a GameValue converts to text, number, Boolean and 32-bit integer, and how it
 * compares loosely, exactly and by order. Most checks are tables: a case struct holds the values
 * with their expected results, an empty fixture class carries it, one TEST_P body checks it, and
 * the instantiations below supply the rows. The helpers show and nameOf turn values into failure
 * messages and test names. Absent, NoValue and texts marked as coming from the configuration get
 * rows of their own, because they depart from the plain kinds.
 */
#include "engine/GameValue.h"

#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// NaN is unequal even to itself, so a row that expects it cannot be checked with EXPECT_EQ.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Describes a value for failure messages. The kind is spelled out because the text form alone is
// ambiguous: Absent, NoValue and "" all print as nothing, and 1 looks like "1".
std::string show(const GameValue& v) {
    switch (v.kind()) {
    case GameValue::Kind::Absent: return "absent";
    case GameValue::Kind::NoValue: return "no value";
    case GameValue::Kind::Boolean: return std::string("Boolean ") + v.toText();
    case GameValue::Kind::Number: return "number " + v.toText();
    case GameValue::Kind::Text: return (v.isFromConfig() ? "config text \"" : "text \"") + v.toText() + "\"";
    }
    // Reached only if kind() gives something outside the enumerators above; it keeps the function
    // from running off its end. The switch has no default, so a compiler can warn when a new kind
    // is not handled.
    return "?";
}

// The value as part of a test name: its kind and its text form.
std::string nameOf(const GameValue& v) {
    // Googletest wants names that are unique within an instantiation and made of letters, digits
    // and underscores, so texts like " 2.9 " or "-1" have to pass through readableName first.
    switch (v.kind()) {
    case GameValue::Kind::Absent: return "Absent";
    case GameValue::Kind::NoValue: return "NoValue";
    case GameValue::Kind::Boolean: return v.toBoolean() ? "True" : "False";
    // The kind prefix keeps rows apart that differ only in kind: true with 1 and true with "1"
    // stand in the same table.
    case GameValue::Kind::Number: return "Number_" + testnames::readableName(v.toText());
    case GameValue::Kind::Text:
        // A marked and a plain text can carry the same characters, as "true" does in the Booleans
        // table, so the mark has to be part of the name.
        return (v.isFromConfig() ? "ConfigText_" : "Text_") + testnames::readableName(v.toText());
    }
    return "Unknown";
}
// Works for any case type with members a and b, here the equality and the order rows. The expected
// results are not part of the name, so the same pair must not appear twice in one instantiation.
template <class Case>
std::string namePair(const ::testing::TestParamInfo<Case>& info) {
    return nameOf(info.param.a) + "_And_" + nameOf(info.param.b);
}

TEST(GameValue, constructorsGiveTheirKinds) {
    // A default-constructed value is Absent, not NoValue.
    EXPECT_EQ(GameValue().kind(), GameValue::Kind::Absent);
    EXPECT_EQ(GameValue::absent().kind(), GameValue::Kind::Absent);
    EXPECT_EQ(GameValue::none().kind(), GameValue::Kind::NoValue);
    EXPECT_EQ(GameValue(true).kind(), GameValue::Kind::Boolean);
    EXPECT_EQ(GameValue(1.5).kind(), GameValue::Kind::Number);
    EXPECT_EQ(GameValue(7).kind(), GameValue::Kind::Number);
    EXPECT_EQ(GameValue(size_t(7)).kind(), GameValue::Kind::Number);
    // A string literal has to become a Text. The language converts a pointer to bool more readily
    // than to a string class, so without a constructor for character pointers this would turn into
    // Boolean true.
    EXPECT_EQ(GameValue("a").kind(), GameValue::Kind::Text);
    EXPECT_EQ(GameValue(std::string("a")).kind(), GameValue::Kind::Text);
    EXPECT_EQ(GameValue(std::string_view("a")).kind(), GameValue::Kind::Text);
    EXPECT_EQ(GameValue::fromConfig("a").kind(), GameValue::Kind::Text);
    EXPECT_TRUE(GameValue::fromConfig("a").isFromConfig());
    EXPECT_FALSE(GameValue("a").isFromConfig());
}

// One value with all four of its conversions, so that a row shows where they disagree: 0.4 is true
// as a Boolean but 0 as an integer.
struct ConversionCase {
    GameValue value;
    std::string text;
    // A NaN here means that the conversion must give NaN.
    double number;
    bool boolean;
    // The integer is cut towards zero and wrapped into 32 bits; NaN and the infinities give 0.
    int32_t int32;
};
// Googletest finds this by argument lookup and uses it to print the parameter; otherwise it would
// fall back to dumping the raw bytes of the struct.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << show(c.value); }

// Empty on purpose: it only ties the test body to its parameter type, and the three instantiations
// below share it.
class GameValueConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(GameValueConversion, givesTextNumberBooleanAndInteger) {
    const auto& c = GetParam();
    SCOPED_TRACE(show(c.value));
    EXPECT_EQ(c.value.toText(), c.text);
    // NaN needs its own branch, because comparing NaN with NaN by EXPECT_EQ fails even when the
    // conversion is right.
    if (std::isnan(c.number))
        EXPECT_TRUE(std::isnan(c.value.toNumber()));
    else
        EXPECT_EQ(c.value.toNumber(), c.number);
    EXPECT_EQ(c.value.toBoolean(), c.boolean);
    EXPECT_EQ(c.value.toInt32(), c.int32);
}

// Absent and NoValue differ only as numbers: Absent gives NaN and NoValue gives 0. Both are empty
// as text, false and 0 as an integer.
INSTANTIATE_TEST_SUITE_P(Kinds, GameValueConversion,
                         ::testing::Values(ConversionCase{GameValue::absent(), "", NaN, false, 0},
                                           ConversionCase{GameValue::none(), "", 0, false, 0},
                                           ConversionCase{GameValue(true), "true", 1, true, 1},
                                           ConversionCase{GameValue(false), "false", 0, false, 0},
                                           ConversionCase{GameValue(1000), "1000", 1000, true, 1000},
                                           ConversionCase{GameValue(0.4), "0.4", 0.4, true, 0},
                                           ConversionCase{GameValue(0.0), "0", 0, false, 0},
                                           ConversionCase{GameValue(NaN), "NaN", NaN, false, 0},
                                           ConversionCase{GameValue(-1.0), "-1", -1, true, -1}),
                         [](const auto& info) { return nameOf(info.param.value); });

// A plain text is false only when it is empty, so "0" and "false" are true; a configuration text
// is true even when empty. For the number, surrounding spaces are ignored, "0x10" is read as
// hexadecimal 16 and "" gives 0, while toText keeps the spaces. The integer is cut and not
// rounded: "-2.9" gives -2.
INSTANTIATE_TEST_SUITE_P(Texts, GameValueConversion,
                         ::testing::Values(ConversionCase{GameValue(""), "", 0, false, 0},
                                           ConversionCase{GameValue("false"), "false", NaN, true, 0},
                                           ConversionCase{GameValue("0"), "0", 0, true, 0},
                                           ConversionCase{GameValue(" 2.9 "), " 2.9 ", 2.9, true, 2},
                                           ConversionCase{GameValue("-2.9"), "-2.9", -2.9, true, -2},
                                           ConversionCase{GameValue("0x10"), "0x10", 16, true, 16},
                                           ConversionCase{GameValue("abc"), "abc", NaN, true, 0},
                                           ConversionCase{GameValue::fromConfig(""), "", 0, true, 0},
                                           ConversionCase{GameValue::fromConfig("false"), "false", NaN, true, 0},
                                           ConversionCase{GameValue::fromConfig("7"), "7", 7, true, 7}),
                         [](const auto& info) { return nameOf(info.param.value); });

// Integers wrap modulo 2^32 and do not saturate. 2147483648 is one past the top and lands on
// INT32_MIN; 4294967297.5 is cut to 4294967297, and less 4294967296 that leaves 1; -2147483649
// plus 4294967296 is 2147483647. The infinities are true although their integer is 0, and 1e20 is
// written out in full digits, not with an exponent.
INSTANTIATE_TEST_SUITE_P(
    IntegerWrapping, GameValueConversion,
    ::testing::Values(ConversionCase{GameValue(INF), "Infinity", INF, true, 0},
                      ConversionCase{GameValue(-INF), "-Infinity", -INF, true, 0},
                      ConversionCase{GameValue(2147483647.0), "2147483647", 2147483647.0, true, 2147483647},
                      ConversionCase{GameValue(2147483648.0), "2147483648", 2147483648.0, true, INT32_MIN},
                      ConversionCase{GameValue(4294967296.0), "4294967296", 4294967296.0, true, 0},
                      ConversionCase{GameValue(4294967297.5), "4294967297.5", 4294967297.5, true, 1},
                      ConversionCase{GameValue(-2147483649.0), "-2147483649", -2147483649.0, true, INT32_MAX},
                      ConversionCase{GameValue(1e20), "100000000000000000000", 1e20, true, 1661992960}),
    [](const auto& info) { return nameOf(info.param.value); });

// A row states each pair once; the test body checks it in both directions.
struct EqualityCase {
    GameValue a;
    GameValue b;
    bool equal;
};
void PrintTo(const EqualityCase& c, std::ostream* os) { *os << show(c.a) << " and " << show(c.b); }

class GameValueEquality : public ::testing::TestWithParam<EqualityCase> {};

// Loose equality has to be symmetric, so an implementation that converts only its right-hand side
// would fail one of the two checks.
TEST_P(GameValueEquality, comparesLooselyBothWays) {
    const auto& c = GetParam();
    EXPECT_EQ(c.a.looseEquals(c.b), c.equal) << show(c.a) << " == " << show(c.b);
    EXPECT_EQ(c.b.looseEquals(c.a), c.equal) << show(c.b) << " == " << show(c.a);
}

// Absent and NoValue equal each other and themselves but none of the other values here. NoValue
// converts to the number 0 and still does not equal 0 or false, so the comparison must settle
// these two kinds before it turns to numbers.
INSTANTIATE_TEST_SUITE_P(AbsentAndNoValue, GameValueEquality,
                         ::testing::Values(EqualityCase{GameValue::absent(), GameValue::absent(), true},
                                           EqualityCase{GameValue::absent(), GameValue::none(), true},
                                           EqualityCase{GameValue::none(), GameValue::none(), true},
                                           EqualityCase{GameValue::absent(), GameValue(""), false},
                                           EqualityCase{GameValue::none(), GameValue(""), false},
                                           EqualityCase{GameValue::none(), GameValue(0), false},
                                           EqualityCase{GameValue::absent(), GameValue(false), false},
                                           EqualityCase{GameValue::none(), GameValue(false), false},
                                           EqualityCase{GameValue::absent(), GameValue("null"), false}),
                         namePair<EqualityCase>);

// A Boolean is compared as the number 0 or 1, and the other side is made a number too. So true
// equals " 1.0 " but not 2, and not "true", which is NaN as a number. That false equals "" but not
// "false" follows the same way.
INSTANTIATE_TEST_SUITE_P(Booleans, GameValueEquality,
                         ::testing::Values(EqualityCase{GameValue(true), GameValue(true), true},
                                           EqualityCase{GameValue(true), GameValue(false), false},
                                           EqualityCase{GameValue(true), GameValue(1), true},
                                           EqualityCase{GameValue(true), GameValue(2), false},
                                           EqualityCase{GameValue(true), GameValue("1"), true},
                                           EqualityCase{GameValue(true), GameValue(" 1.0 "), true},
                                           EqualityCase{GameValue(true), GameValue("true"), false},
                                           EqualityCase{GameValue(false), GameValue(0), true},
                                           EqualityCase{GameValue(false), GameValue("0"), true},
                                           EqualityCase{GameValue(false), GameValue(""), true},
                                           EqualityCase{GameValue(false), GameValue("false"), false},
                                           EqualityCase{GameValue(true), GameValue::fromConfig("true"), false},
                                           EqualityCase{GameValue(true), GameValue::fromConfig("1"), true}),
                         namePair<EqualityCase>);

// Two texts are compared character by character, a number and a text as numbers. The relation is
// therefore not transitive: 1 equals both "1" and "1.0", yet those two differ. NaN equals nothing,
// itself included, and the configuration mark plays no part.
INSTANTIATE_TEST_SUITE_P(NumbersAndTexts, GameValueEquality,
                         ::testing::Values(EqualityCase{GameValue(1), GameValue(1.0), true},
                                           EqualityCase{GameValue(NaN), GameValue(NaN), false},
                                           EqualityCase{GameValue(NaN), GameValue("abc"), false},
                                           EqualityCase{GameValue(1), GameValue("1.0"), true},
                                           EqualityCase{GameValue(16), GameValue("0x10"), true},
                                           EqualityCase{GameValue(0), GameValue(""), true},
                                           EqualityCase{GameValue(0), GameValue("  "), true},
                                           EqualityCase{GameValue(INF), GameValue("Infinity"), true},
                                           EqualityCase{GameValue("a"), GameValue("a"), true},
                                           EqualityCase{GameValue("a"), GameValue("A"), false},
                                           EqualityCase{GameValue("1"), GameValue("1.0"), false},
                                           EqualityCase{GameValue("true"), GameValue::fromConfig("true"), true},
                                           EqualityCase{GameValue(5), GameValue::fromConfig("5"), true}),
                         namePair<EqualityCase>);

// The value must be a Text with exactly these characters; nothing is converted or trimmed. NoValue
// fails against "" even though its text form is empty, and the configuration mark is ignored.
TEST(GameValue, isTextIsExact) {
    EXPECT_TRUE(GameValue("true").isText("true"));
    EXPECT_TRUE(GameValue::fromConfig("true").isText("true"));
    EXPECT_FALSE(GameValue(true).isText("true"));
    EXPECT_FALSE(GameValue(1).isText("1"));
    EXPECT_FALSE(GameValue("true ").isText("true"));
    EXPECT_FALSE(GameValue::none().isText(""));
    EXPECT_TRUE(GameValue("").isText(""));
}

// The four results are stated separately because they cannot be derived from each other: with NaN
// on one side all four are false, so lessOrEqual is not the opposite of greaterThan.
struct OrderCase {
    GameValue a;
    GameValue b;
    bool less;
    bool greater;
    bool lessOrEqual;
    bool greaterOrEqual;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << show(c.a) << " and " << show(c.b); }

class GameValueOrder : public ::testing::TestWithParam<OrderCase> {};

// Only a pair of two texts is ordered as text; as soon as one side is of another kind, both are
// compared as numbers.
TEST_P(GameValueOrder, ordersTextsByCodeUnitAndTheRestByNumber) {
    const auto& c = GetParam();
    SCOPED_TRACE(show(c.a) + " vs " + show(c.b));
    EXPECT_EQ(c.a.lessThan(c.b), c.less);
    EXPECT_EQ(c.a.greaterThan(c.b), c.greater);
    EXPECT_EQ(c.a.lessOrEqual(c.b), c.lessOrEqual);
    EXPECT_EQ(c.a.greaterOrEqual(c.b), c.greaterOrEqual);
}

// The text "10" sorts before "9" because '1' comes before '9', but the number 10 is greater than
// "9". "\xc3\xa9" is the UTF-8 form of U+00E9, whose code unit 233 lies above 'z' at 122. NoValue
// counts as 0, so it is both lessOrEqual and greaterOrEqual to 0 although it does not loosely
// equal it. Absent and "abc" become NaN and order with nothing.
INSTANTIATE_TEST_SUITE_P(Cases, GameValueOrder,
                         ::testing::Values(OrderCase{GameValue("10"), GameValue("9"), true, false, true, false},
                                           OrderCase{GameValue(10), GameValue("9"), false, true, false, true},
                                           OrderCase{GameValue("a"), GameValue("b"), true, false, true, false},
                                           OrderCase{GameValue("a"), GameValue("a"), false, false, true, true},
                                           OrderCase{GameValue("Z"), GameValue("a"), true, false, true, false},
                                           OrderCase{GameValue("\xc3\xa9"), GameValue("z"), false, true, false, true},
                                           OrderCase{GameValue(true), GameValue(0), false, true, false, true},
                                           OrderCase{GameValue::none(), GameValue(0), false, false, true, true},
                                           OrderCase{GameValue::absent(), GameValue(0), false, false, false, false},
                                           OrderCase{GameValue(NaN), GameValue(1), false, false, false, false},
                                           OrderCase{GameValue("abc"), GameValue(1), false, false, false, false},
                                           OrderCase{GameValue(-INF), GameValue("-1e308"), true, false, true, false}),
                         namePair<OrderCase>);

} // namespace
} // namespace engine
