#pragma once
// The text helpers that configuration texts pass through: placeholder filling from the game
// state and the evaluation of arithmetic texts such as "{currentScene}+1".
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::core {

class Utility {
public:
    // Replaces "{name}" placeholders by the text form of the game variable of that name
    // ("null" when it is absent or has no value), each time at the first "{" of the text as it
    // stands, so values that hold placeholders are filled in too. Linear in the length of the
    // text and of the values put in. A text that would never finish keeps the form reached
    // when it is seen to come back to where it was without writing anything, or at a bound
    // below; either is logged.
    static std::string replaceText(std::string_view text);
    // resolveMathString of the text with its placeholders replaced.
    static double calculateValue(std::string_view text);
    // Evaluates "/", "*", "+", "-" (binding in that order, loosest first, each grouping to the
    // right; an empty side is 0); the parts are read as numbers, no number gives NaN.
    static double resolveMathString(std::string_view text);
    // The pieces between separators: n separators give n + 1 pieces, empty ones included (the
    // empty text is one empty piece). Nothing is trimmed.
    static std::vector<std::string> split(std::string_view text, char separator);

    // Bounds of placeholder replacement: the length of the text at any point, and the length
    // of all values put in together (values that hold placeholders can multiply without the
    // text growing).
    static constexpr size_t MAX_REPLACED_LENGTH = size_t(1) << 20;
    static constexpr size_t MAX_INSERTED_LENGTH = size_t(16) << 20;
};

} // namespace engine::core
