#pragma once
// Number <-> text conversions of the game state, independent of the C locale.
//
// Hand-written on purpose: the standard parsers accept forms the game must reject ("inf",
// "nan", hex floats, a bare "1e") and reject forms it must accept ("0x10", "+Infinity"), and
// printf-style formatting neither gives the shortest round-trip text nor writes big integral
// numbers in full. The grammar is checked here; the digits themselves are converted by
// std::from_chars / std::to_chars, which round correctly.
#include <string>
#include <string_view>

namespace engine::core {

class NumberText {
public:
    // The numeric value of a text. White space at both ends is ignored; the empty text is 0;
    // a decimal number with optional sign, fraction and exponent, "0x" followed by hexadecimal
    // digits, and "Infinity" with or without a sign are numbers; any other text is NaN.
    static double parse(std::string_view text);

    // The text form of a number: integral numbers in full without a decimal point ("1000",
    // "1000000000000000000000"), others in the shortest form that reads back as the same number
    // ("0.4", "1e-7"), "NaN", "Infinity" and "-Infinity". Negative zero is "0".
    static std::string format(double value);

    // The characters trimmed from both ends before parsing.
    static constexpr std::string_view WHITE_SPACE = " \t\n\r\f\v";
};

} // namespace engine::core
