#pragma once
// Reading the attributes of configuration elements the way the menus read them: a missing
// attribute is told apart from an empty one, and numbers follow the game's text-to-number rule.
#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::menu {

class ElementReader {
public:
    static bool has(const pugi::xml_node& node, const char* name) { return !node.attribute(name).empty(); }
    // The attribute's text, "" when it is missing.
    static std::string_view text(const pugi::xml_node& node, const char* name) {
        return node.attribute(name).as_string();
    }
    static std::optional<std::string> optional(const pugi::xml_node& node, const char* name);
    // The attribute's numeric value; NaN for a text that is no number; `missing` when absent.
    static double number(const pugi::xml_node& node, const char* name, double missing);
    // Whether the attribute is exactly the text "true".
    static bool isTrue(const pugi::xml_node& node, const char* name) { return text(node, name) == "true"; }
    // A colour text ("0xRRGGBB" or decimal) as 0xRRGGBB; 0 for a text that is no number.
    static uint32_t color(std::string_view text);
    // Comma-separated entries, as written.
    static std::vector<std::string> list(std::string_view text);
    // The element printed as XML on one line (log lines).
    static std::string print(const pugi::xml_node& node);
};

} // namespace engine::menu
