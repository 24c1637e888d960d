/*
 * Converts a value to text, number, Boolean or 32-bit integer by its kind, and builds the
 * comparisons on these conversions. Number and text are turned into each other by NumberText
 * alone. Unlike kinds meet as numbers, except that an absent or no value equals nothing but
 * another of these two.
 */
#include "engine/GameValue.h"

#include "engine/core/NumberText.h"

#include <cmath>
#include <limits>

namespace engine {

GameValue GameValue::none() {
    GameValue v;
    v.kind_ = Kind::NoValue;
    return v;
}

// Among the conversions only toBoolean looks at the mark: a configured "false" is true as a
// Boolean, yet still equals the text "false".
GameValue GameValue::fromConfig(std::string text) {
    GameValue v(std::move(text));
    v.fromConfig_ = true;
    return v;
}

std::string GameValue::toText() const {
    switch (kind_) {
    case Kind::Absent:
    case Kind::NoValue: return "";
    case Kind::Boolean: return boolean_ ? "true" : "false";
    case Kind::Number: return core::NumberText::format(number_);
    case Kind::Text: return text_;
    }
    return "";
}

// Absent gives NaN and so fails every ordering test, while no value takes part as 0.
double GameValue::toNumber() const {
    switch (kind_) {
    case Kind::Absent: return std::numeric_limits<double>::quiet_NaN();
    case Kind::NoValue: return 0;
    case Kind::Boolean: return boolean_ ? 1 : 0;
    case Kind::Number: return number_;
    case Kind::Text: return core::NumberText::parse(text_);
    }
    return 0;
}

bool GameValue::toBoolean() const {
    switch (kind_) {
    case Kind::Absent:
    case Kind::NoValue: return false;
    case Kind::Boolean: return boolean_;
    case Kind::Number: return number_ != 0 && !std::isnan(number_);
    case Kind::Text: return fromConfig_ || !text_.empty();
    }
    return false;
}

// 3000000000 is above the signed range and comes out as -1294967296; -1.5 is cut to -1, raised to
// 4294967295 and read back as -1.
int32_t GameValue::toInt32() const {
    const double n = toNumber();
    if (!std::isfinite(n)) return 0;
    constexpr double TWO_TO_32 = 4294967296.0;
    double wrapped = std::fmod(std::trunc(n), TWO_TO_32);
    // fmod keeps the sign, and converting a negative double to an unsigned type is undefined.
    if (wrapped < 0) wrapped += TWO_TO_32;
    return int32_t(uint32_t(wrapped));
}

bool GameValue::looseEquals(const GameValue& other) const {
    const bool empty = kind_ == Kind::Absent || kind_ == Kind::NoValue;
    const bool otherEmpty = other.kind_ == Kind::Absent || other.kind_ == Kind::NoValue;
    // No value therefore does not equal 0, although toNumber gives 0 for it.
    if (empty || otherEmpty) return empty && otherEmpty;
    if (kind_ == other.kind_) {
        switch (kind_) {
        case Kind::Boolean: return boolean_ == other.boolean_;
        case Kind::Number: return number_ == other.number_;
        case Kind::Text: return text_ == other.text_;
        default: return false;
        }
    }
    // A Boolean meets a number or a text as 1 or 0; a number and a text meet as numbers.
    if (kind_ == Kind::Boolean) return GameValue(boolean_ ? 1 : 0).looseEquals(other);
    if (other.kind_ == Kind::Boolean) return looseEquals(GameValue(other.boolean_ ? 1 : 0));
    return toNumber() == other.toNumber();
}

bool GameValue::lessThan(const GameValue& other) const {
    if (kind_ == Kind::Text && other.kind_ == Kind::Text) return text_ < other.text_;
    return toNumber() < other.toNumber();
}

bool GameValue::greaterThan(const GameValue& other) const { return other.lessThan(*this); }

bool GameValue::lessOrEqual(const GameValue& other) const {
    if (kind_ == Kind::Text && other.kind_ == Kind::Text) return text_ <= other.text_;
    return toNumber() <= other.toNumber();
}

// Swaps the sides instead of negating lessThan, which would make a comparison with NaN true.
bool GameValue::greaterOrEqual(const GameValue& other) const { return other.lessOrEqual(*this); }

} // namespace engine
