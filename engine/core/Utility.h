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
    // ("null" when it is absent or has no value), pass after pass from the start of the text,
    // so values that hold placeholders are filled in too.
    static std::string replaceText(std::string_view text);
    // resolveMathString of the text with its placeholders replaced.
    static double calculateValue(std::string_view text);
    // Evaluates "/", "*", "+", "-" (binding in that order, loosest first, each grouping to the
    // right; an empty side is 0); the parts are read as numbers, no number gives NaN.
    static double resolveMathString(std::string_view text);
    // The pieces between separators: n separators give n + 1 pieces, empty ones included (the
    // empty text is one empty piece). Nothing is trimmed.
    static std::vector<std::string> split(std::string_view text, char separator);

    // Bounds for texts whose replacement would never finish (a value that leads back to its own
    // placeholder): the text reached so far is kept.
    static constexpr int MAX_REPLACE_PASSES = 10000;
    static constexpr size_t MAX_REPLACED_LENGTH = size_t(1) << 20;
};

} // namespace engine::core
