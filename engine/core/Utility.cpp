#include "engine/core/Utility.h"

#include "engine/GameState.h"
#include "engine/core/NumberText.h"
#include "runtime/core/Log.h"

#include <array>
#include <vector>

namespace engine::core {
namespace {

std::string placeholderValue(std::string_view key) {
    const GameValue value = GameState::get(key);
    if (value.isAbsent() || value.isNoValue()) return "null";
    return value.toText();
}

// Operators from the loosest to the tightest binding.
constexpr std::array<char, 4> OPERATORS = {'/', '*', '+', '-'};

double apply(char op, double left, double right) {
    switch (op) {
    case '/': return left / right;
    case '*': return left * right;
    case '+': return left + right;
    default: return left - right;
    }
}

double evaluate(std::string_view text, size_t level) {
    while (level < OPERATORS.size() && text.find(OPERATORS[level]) == std::string_view::npos) ++level;
    if (level == OPERATORS.size()) return NumberText::parse(text);

    // a op b op c groups as a op (b op c): split at every occurrence and fold from the right,
    // which keeps the recursion depth at the number of operator kinds.
    const char op = OPERATORS[level];
    std::vector<std::string_view> sides;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(op, start);
        sides.push_back(text.substr(start, at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    double value = evaluate(sides.back(), level + 1);
    for (size_t i = sides.size() - 1; i-- > 0;) value = apply(op, evaluate(sides[i], level + 1), value);
    return value;
}

} // namespace

std::vector<std::string> Utility::split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.emplace_back(text.substr(start, at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::string Utility::replaceText(std::string_view input) {
    std::string text(input);
    for (int pass = 0;; ++pass) {
        const size_t open = text.find('{');
        const size_t close = text.find('}');
        // A "}" before the first "{" names no placeholder: nothing more can be replaced.
        if (open == std::string::npos || close == std::string::npos || close < open) return text;
        if (pass == MAX_REPLACE_PASSES) {
            runtime::core::Log::write("Utility.replaceText: stopped after " + std::to_string(MAX_REPLACE_PASSES) +
                                      " passes");
            return text;
        }
        const std::string value = placeholderValue(std::string_view(text).substr(open + 1, close - open - 1));
        const size_t placeholderLength = close - open + 1;
        if (text.size() - placeholderLength + value.size() > MAX_REPLACED_LENGTH) {
            runtime::core::Log::write("Utility.replaceText: stopped, the text would grow past " +
                                      std::to_string(MAX_REPLACED_LENGTH) + " characters");
            return text;
        }
        // The first "{key}" is the one that starts at the first "{".
        text.replace(open, placeholderLength, value);
    }
}

double Utility::calculateValue(std::string_view text) { return resolveMathString(replaceText(text)); }

double Utility::resolveMathString(std::string_view text) { return evaluate(text, 0); }

} // namespace engine::core
