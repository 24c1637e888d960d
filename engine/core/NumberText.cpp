/*
 * Converts between text and double by checking the form by hand and leaving the digits to
 * from_chars and to_chars. Parsing trims the text, then tries the hexadecimal form, the infinity
 * words and the decimal form in that order; a refused text comes back as NaN. Formatting goes the
 * other way: it takes scientific digits and an exponent and places the decimal point itself.
 * Nothing is kept between calls.
 */
#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine::core {
namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double INFINITE = std::numeric_limits<double>::infinity();

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

size_t countDigits(std::string_view s, size_t from) {
    size_t i = from;
    while (i < s.size() && isDigit(s[i])) ++i;
    return i - from;
}

// "0x" has already been taken off; what is left must be hexadecimal digits only.
double parseHex(std::string_view digits) {
    if (digits.empty()) return NOT_A_NUMBER;
    // from_chars in hex form would also take a minus sign, a point or a "p" exponent, as in "1p3",
    // so the characters are checked first.
    for (char c : digits)
        if (!isHexDigit(c)) return NOT_A_NUMBER;
    double value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::hex);
    if (ec == std::errc::result_out_of_range) return INFINITE;
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return NOT_A_NUMBER;
    return value;
}

// Decimal exponent of the first non-zero digit of a validated mantissa, used only to tell an
// overflow from an underflow when from_chars reports the value out of range.
long leadingMagnitude(std::string_view intDigits, std::string_view fracDigits, long exponent) {
    // "12e400" gives 2 - 0 - 1 + 400 = 401; "0.001e-400" has only zeros before the point and gives
    // -2 - 1 - 400 = -403. A mantissa of zeros is never out of range, so one part has a non-zero
    // digit.
    size_t lead = intDigits.find_first_not_of('0');
    if (lead != std::string_view::npos) return long(intDigits.size() - lead) - 1 + exponent;
    size_t fracLead = fracDigits.find_first_not_of('0');
    return -long(fracLead) - 1 + exponent;
}

// [sign] digits [. digits] [e|E [sign] digits], at least one mantissa digit.
double parseDecimal(std::string_view s) {
    bool negative = false;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    const size_t intStart = i;
    const size_t intCount = countDigits(s, i);
    i += intCount;
    size_t fracStart = i;
    size_t fracCount = 0;
    if (i < s.size() && s[i] == '.') {
        fracStart = i + 1;
        fracCount = countDigits(s, fracStart);
        i = fracStart + fracCount;
    }
    // ".5" and "5." pass; "." and "-" do not.
    if (intCount + fracCount == 0) return NOT_A_NUMBER;
    long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            ++i;
        }
        const size_t expCount = countDigits(s, i);
        // from_chars would read "1e" as 1 and leave the "e", so a missing exponent is refused
        // here.
        if (expCount == 0) return NOT_A_NUMBER;
        for (size_t k = i; k < i + expCount; ++k) exponent = std::min(exponent * 10 + (s[k] - '0'), 1'000'000'000L);
        if (negativeExponent) exponent = -exponent;
        i += expCount;
    }
    if (i != s.size()) return NOT_A_NUMBER;

    // from_chars takes no leading "+".
    std::string_view unsignedText = s.substr(intStart);
    double value = 0;
    auto [ptr, ec] = std::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), value,
                                     std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        const long magnitude = leadingMagnitude(s.substr(intStart, intCount), s.substr(fracStart, fracCount), exponent);
        // Values out of range lie hundreds of powers of ten away from 1, so the sign of the
        // magnitude is enough to decide.
        value = magnitude > 0 ? INFINITE : 0.0;
    } else if (ec != std::errc() || ptr != unsignedText.data() + unsignedText.size()) {
        return NOT_A_NUMBER;
    }
    return negative ? -value : value;
}

} // namespace

double NumberText::parse(std::string_view text) {
    const size_t first = text.find_first_not_of(WHITE_SPACE);
    if (first == std::string_view::npos) return 0.0;
    const size_t last = text.find_last_not_of(WHITE_SPACE);
    const std::string_view s = text.substr(first, last - first + 1);

    // Only a lower-case prefix without a sign counts: "0X10" and "-0x10" reach parseDecimal, which
    // stops after the 0 and gives NaN.
    if (s.starts_with("0x")) return parseHex(s.substr(2));
    if (s == "Infinity" || s == "+Infinity") return INFINITE;
    if (s == "-Infinity") return -INFINITE;
    return parseDecimal(s);
}

std::string NumberText::format(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";

    // The shortest round-trip digits and their decimal exponent, e.g. "-1.25e+21".
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    (void)ec; // 64 characters always hold a scientific double
    std::string_view sci(buffer, size_t(end - buffer));
    const size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (isDigit(c)) digits += c;
    int exponent = 0;
    std::string_view expText = sci.substr(ePos + 1);
    if (expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    std::string out = value < 0 ? "-" : "";
    const int count = int(digits.size());
    // 1000 has the digits "1" and exponent 3, so three zeros follow; 1234.5 has "12345" and 3, so
    // the point goes after the fourth digit.
    if (exponent >= 0) {
        // Integral part in full (padded with zeros), then any fraction digits.
        if (count <= exponent + 1) {
            out += digits;
            out.append(size_t(exponent + 1 - count), '0');
        } else {
            out += digits.substr(0, size_t(exponent) + 1);
            out += '.';
            out += digits.substr(size_t(exponent) + 1);
        }
    } else if (exponent >= -6) {
        // 0.05 is "5" with exponent -2, so one zero goes between the point and the digits.
        out += "0.";
        out.append(size_t(-exponent - 1), '0');
        out += digits;
    } else {
        // 0.00000015 has the digits "15" and exponent -7 and becomes "1.5e-7"; a single digit gets
        // no point.
        out += digits.substr(0, 1);
        if (count > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += "e-";
        out += std::to_string(-exponent);
    }
    return out;
}

} // namespace engine::core
