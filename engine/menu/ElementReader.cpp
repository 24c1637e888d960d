/*
 * Reads typed values from configuration elements, leaving number parsing and splitting to the core
 * helpers.
 */
#include "engine/menu/ElementReader.h"

#include "engine/core/NumberText.h"
#include "engine/core/Utility.h"

#include <cmath>
#include <sstream>

namespace engine::menu {

std::optional<std::string> ElementReader::optional(const pugi::xml_node& node, const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    // Only a missing attribute gives no value; one written as "" gives an empty text.
    if (a.empty()) return std::nullopt;
    return std::string(a.as_string());
}

double ElementReader::number(const pugi::xml_node& node, const char* name, double missing) {
    pugi::xml_attribute a = node.attribute(name);
    // The fallback covers a missing attribute only; text that is present goes to the parser
    // whatever it holds.
    return a.empty() ? missing : core::NumberText::parse(a.as_string());
}

uint32_t ElementReader::color(std::string_view text) {
    // 0xFF112233 becomes 0x112233, and -1 becomes 0xFFFFFF. The remainder keeps huge values within
    // the integer range before the cast.
    double v = core::NumberText::parse(text);
    if (!std::isfinite(v)) return 0;
    // Colours are 24-bit: higher bits (an alpha byte written by mistake) are dropped.
    return uint32_t(int64_t(std::fmod(std::trunc(v), 4294967296.0))) & 0xFFFFFF;
}

std::vector<std::string> ElementReader::list(std::string_view text) { return core::Utility::split(text, ','); }

std::string ElementReader::print(const pugi::xml_node& node) {
    std::ostringstream out;
    // Raw format adds no indentation or line breaks.
    node.print(out, "", pugi::format_raw);
    return out.str();
}

} // namespace engine::menu
