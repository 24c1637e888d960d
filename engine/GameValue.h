#pragma once
// The one value type of game variables, action arguments, event arguments and records, with
// the loose conversions and comparisons that every part of the game relies on.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class GameValue {
public:
    enum class Kind {
        Absent,  // the name was never written
        NoValue, // a declared text variable that holds nothing
        Boolean,
        Number,
        Text,
    };

    // An absent value.
    GameValue() = default;
    GameValue(bool b) : kind_(Kind::Boolean), boolean_(b) {}
    GameValue(double n) : kind_(Kind::Number), number_(n) {}
    GameValue(int n) : kind_(Kind::Number), number_(n) {}
    // Any other integer type (sizes, indices) is a number too; characters and bool are not.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, int>) GameValue(T n)
        : kind_(Kind::Number), number_(double(n)) {}
    GameValue(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
    GameValue(std::string_view text) : kind_(Kind::Text), text_(text) {}
    GameValue(const char* text) : kind_(Kind::Text), text_(text) {}

    static GameValue absent() { return {}; }
    static GameValue none();
    // A text copied from a configuration attribute: it compares and converts like its text,
    // except that its Boolean value is true whatever the text.
    static GameValue fromConfig(std::string text);

    Kind kind() const { return kind_; }
    bool isAbsent() const { return kind_ == Kind::Absent; }
    bool isNoValue() const { return kind_ == Kind::NoValue; }
    bool isBoolean() const { return kind_ == Kind::Boolean; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isFromConfig() const { return fromConfig_; }

    // Text form; absent and no value give "" (placeholders write "null" for them).
    std::string toText() const;
    double toNumber() const;
    bool toBoolean() const;
    // The numeric value truncated toward zero and wrapped into 32 bits; NaN and the
    // infinities give 0.
    int32_t toInt32() const;

    // The loose equality used by every test of a game variable against something.
    bool looseEquals(const GameValue& other) const;
    // The exact test most game code uses: a text identical to the given one.
    bool isText(std::string_view text) const { return kind_ == Kind::Text && text_ == text; }

    // Texts compare byte by byte, every other pair by numeric value; NaN makes all false.
    bool lessThan(const GameValue& other) const;
    bool greaterThan(const GameValue& other) const;
    bool lessOrEqual(const GameValue& other) const;
    bool greaterOrEqual(const GameValue& other) const;

private:
    Kind kind_ = Kind::Absent;
    bool boolean_ = false;
    bool fromConfig_ = false;
    double number_ = 0;
    std::string text_;
};

} // namespace engine
