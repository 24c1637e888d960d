/*
 * Checks NumberText::parse and NumberText::format, first apart and then as a pair. The table rows
 * become separate parameterised tests, those for parse named by their text and those for format by
 * the printf form of their number. The round trips then feed the output of format into parse, and
 * short texts through parse into format, so a change to one function has to keep step with the
 * other.
 */
#include "engine/core/NumberText.h"

#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace engine::core {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

struct ParseCase {
    std::string text;
    double expected;
};
// GoogleTest finds this overload through the namespace of its argument, so it must stay beside the
// struct. Without it a failing row would be shown as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }

class NumberTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NumberTextParse, readsTheNumericValue) {
    const auto& c = GetParam();
    const double got = NumberText::parse(c.text);
    // NaN is not equal to itself, so EXPECT_EQ would fail on a right answer.
    if (std::isnan(c.expected))
        EXPECT_TRUE(std::isnan(got)) << "\"" << c.text << "\" gave " << got;
    else
        EXPECT_EQ(got, c.expected) << "\"" << c.text << "\"";
}

// Empty and blank texts are 0 and not NaN. White space is dropped at the two ends only: inside the
// number, or after its sign, it spoils the whole text.
INSTANTIATE_TEST_SUITE_P(EmptyAndWhiteSpace, NumberTextParse,
                         ::testing::Values(ParseCase{"", 0}, ParseCase{"   ", 0}, ParseCase{"\t\n\r\f\v", 0},
                                           ParseCase{" 12 ", 12}, ParseCase{"\t\n3.5\r", 3.5}, ParseCase{"1 2", NaN},
                                           ParseCase{"- 5", NaN}),
                         testnames::NameByText());

// Leading zeros do not mean octal, so "00012" is 12, and the digits may be missing on one side of
// the point. The 30-digit text has more digits than a double can hold and gives the nearest one.
INSTANTIATE_TEST_SUITE_P(Decimal, NumberTextParse,
                         ::testing::Values(ParseCase{"0", 0}, ParseCase{"00012", 12}, ParseCase{"+5", 5},
                                           ParseCase{"-5", -5}, ParseCase{"5.", 5}, ParseCase{".5", 0.5},
                                           ParseCase{"-.25", -0.25}, ParseCase{"0.4", 0.4}, ParseCase{"1e3", 1000},
                                           ParseCase{"1E3", 1000}, ParseCase{"1e+3", 1000}, ParseCase{"1e-3", 0.001},
                                           ParseCase{"2.5e2", 250}, ParseCase{".5e1", 5},
                                           ParseCase{"123456789012345678901234567890", 1.2345678901234568e29}),
                         testnames::NameByText());

// The whole text has to be a number: "12abc" is NaN and not 12. An exponent sign without digits or
// a point without any digit is refused as well.
INSTANTIATE_TEST_SUITE_P(NotDecimal, NumberTextParse,
                         ::testing::Values(ParseCase{".", NaN}, ParseCase{"+", NaN}, ParseCase{"-", NaN},
                                           ParseCase{"++5", NaN}, ParseCase{"1e", NaN}, ParseCase{"1e+", NaN},
                                           ParseCase{"e3", NaN}, ParseCase{"1.2.3", NaN}, ParseCase{"12abc", NaN},
                                           ParseCase{"abc", NaN}, ParseCase{"1,5", NaN}, ParseCase{"1_000", NaN},
                                           ParseCase{"true", NaN}),
                         testnames::NameByText());

// The digits may be in either case, but the prefix must be a lower-case "0x" without a sign, a
// fraction or an exponent. The last row stands for nearly 16^300 = 2^1200, beyond the largest
// double of just under 2^1024, so it overflows to infinity.
INSTANTIATE_TEST_SUITE_P(Hexadecimal, NumberTextParse,
                         ::testing::Values(ParseCase{"0x10", 16}, ParseCase{"0xff", 255}, ParseCase{"0xFF", 255},
                                           ParseCase{" 0x7c3007 ", 0x7c3007}, ParseCase{"0x", NaN},
                                           ParseCase{"0xg", NaN}, ParseCase{"0x1p3", NaN}, ParseCase{"0x1.8", NaN},
                                           ParseCase{"-0x10", NaN}, ParseCase{"+0x10", NaN}, ParseCase{"0X10", NaN},
                                           ParseCase{"0x" + std::string(300, 'f'), INF}),
                         testnames::NameByText());

// Only the exact word counts, with an optional sign. The C library's strtod would also take "inf",
// "nan" and "infinity", so a parser built on such a function has to turn these away itself.
INSTANTIATE_TEST_SUITE_P(InfinityAndNaN, NumberTextParse,
                         ::testing::Values(ParseCase{"Infinity", INF}, ParseCase{"+Infinity", INF},
                                           ParseCase{"-Infinity", -INF}, ParseCase{" Infinity ", INF},
                                           ParseCase{"infinity", NaN}, ParseCase{"inf", NaN}, ParseCase{"-inf", NaN},
                                           ParseCase{"nan", NaN}, ParseCase{"NaN", NaN}, ParseCase{"Infinityx", NaN}),
                         testnames::NameByText());

// Too large gives the infinity of the same sign, too small gives 0. The 20-digit exponents do not
// fit into a 64-bit integer, so they must not wrap around, and a zero in front of one stays 0. The
// last two rows are the smallest and the largest positive double, which must come out exactly.
INSTANTIATE_TEST_SUITE_P(OutOfRange, NumberTextParse,
                         ::testing::Values(ParseCase{"1e400", INF}, ParseCase{"-1e400", -INF}, ParseCase{"1e-400", 0},
                                           ParseCase{"0.000001e-400", 0}, ParseCase{"1e99999999999999999999", INF},
                                           ParseCase{"0e99999999999999999999", 0}, ParseCase{"5e-324", 5e-324},
                                           ParseCase{"1.7976931348623157e308", 1.7976931348623157e308}),
                         testnames::NameByText());

TEST(NumberTextParseSign, negativeUnderflowKeepsItsSign) {
    // The tables cannot show this, because -0 and 0 compare equal.
    EXPECT_TRUE(std::signbit(NumberText::parse("-1e-400")));
    EXPECT_TRUE(std::signbit(NumberText::parse("-0")));
}

struct FormatCase {
    double value;
    std::string expected;
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << "\"" << c.expected << "\""; }

class NumberTextFormat : public ::testing::TestWithParam<FormatCase> {};

// The value written by printf (which tells -0 from 0), so the name does not restate the result.
std::string nameByValue(const ::testing::TestParamInfo<FormatCase>& info) {
    // At 17 significant digits different doubles get different texts, which matters because
    // GoogleTest refuses two equal names in one suite. The longest form has a sign, 17 digits, a
    // point and an exponent such as e-308, 24 characters in all, so 40 are enough.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", info.param.value);
    return testnames::readableName(text);
}

TEST_P(NumberTextFormat, writesTheTextForm) { EXPECT_EQ(NumberText::format(GetParam().value), GetParam().expected); }

// Whole numbers are written in full without an exponent, and -0 loses its sign. Just the digits
// needed to tell the double apart are kept and zeros fill the rest: 1152921504606846976 ends in
// 7000. 9007199254740993 is no double, so the literal itself is already rounded to ...992. The
// largest double has 17 digits and 292 zeros, 309 in all.
INSTANTIATE_TEST_SUITE_P(
    Integral, NumberTextFormat,
    ::testing::Values(FormatCase{0, "0"}, FormatCase{-0.0, "0"}, FormatCase{1000, "1000"}, FormatCase{-42, "-42"},
                      FormatCase{1e21, "1000000000000000000000"}, FormatCase{-1e21, "-1000000000000000000000"},
                      FormatCase{9007199254740993.0, "9007199254740992"},
                      FormatCase{1152921504606846976.0, "1152921504606847000"},
                      FormatCase{1.7976931348623157e308, "17976931348623157" + std::string(292, '0')}),
    nameByValue);

INSTANTIATE_TEST_SUITE_P(Fractions, NumberTextFormat,
                         ::testing::Values(FormatCase{0.4, "0.4"}, FormatCase{-2.5, "-2.5"},
                                           FormatCase{123.456, "123.456"}, FormatCase{0.1 + 0.2, "0.30000000000000004"},
                                           FormatCase{1.0 / 3, "0.3333333333333333"}, FormatCase{1e-6, "0.000001"},
                                           FormatCase{1.5e-6, "0.0000015"}, FormatCase{1e-7, "1e-7"},
                                           FormatCase{-1.5e-10, "-1.5e-10"}, FormatCase{5e-324, "5e-324"},
                                           FormatCase{4503599627370495.5, "4503599627370495.5"}),
                         nameByValue);

// These are the spellings parse knows, so both infinities can be read back.
INSTANTIATE_TEST_SUITE_P(Special, NumberTextFormat,
                         ::testing::Values(FormatCase{NaN, "NaN"}, FormatCase{INF, "Infinity"},
                                           FormatCase{-INF, "-Infinity"}),
                         nameByValue);

TEST(NumberTextRoundTrip, everyFiniteNumberReadsBackFromItsTextForm) {
    // Raw bit patterns reach the huge and tiny ends, the scaled draws the ordinary fractions.
    std::mt19937_64 bits(20240517);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    // Both ends are included, so the draws reach from far below the change to the exponent form up
    // to whole numbers with more than 20 digits.
    std::uniform_int_distribution<int> scale(-12, 22);
    for (int i = 0; i < 40000; ++i) {
        // Odd passes take raw bits, even ones a scaled fraction, 20000 of each. The generator
        // starts from a constant, so a failure comes back on the next run.
        const double value = i % 2 ? std::bit_cast<double>(bits()) : unit(bits) * std::pow(10.0, scale(bits));
        // Raw bits are infinite or NaN when all 11 exponent bits are set, about 10 times in 20000
        // draws.
        if (!std::isfinite(value)) continue;
        const std::string text = NumberText::format(value);
        const double back = NumberText::parse(text);
        // Stops at the first miss instead of reporting thousands. A -0 would pass, since its text
        // "0" reads back as an equal value.
        ASSERT_EQ(back, value) << text;
    }
}

TEST(NumberTextRoundTrip, shortDecimalsKeepTheirShortForm) {
    // The loop above would also pass if format always wrote 17 digits. These texts must come back
    // unchanged, though a value such as 2.675 has no exact binary form.
    for (const char* text : {"0.1", "0.7", "2.675", "1e-7", "3.14159", "0.000123", "98765.4321"})
        EXPECT_EQ(NumberText::format(NumberText::parse(text)), text);
}

} // namespace
} // namespace engine::core
