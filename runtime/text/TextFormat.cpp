/*
 * Maps an alignment word to its TextAlign by comparing a lower-cased copy as a whole, so "Center"
 * matches, while " center" or an empty name gives nullopt.
 */
#include "runtime/text/TextFormat.h"

#include <algorithm>
#include <cctype>

namespace runtime::text {

std::optional<TextAlign> textAlignFromName(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (n == "left") return TextAlign::Left;
    if (n == "center") return TextAlign::Center;
    if (n == "right") return TextAlign::Right;
    if (n == "justify") return TextAlign::Justify;
    return std::nullopt;
}

} // namespace runtime::text
