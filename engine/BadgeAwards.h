#pragma once
// The badges of the configuration: every `award` child of every `badgesAchievements` element of
// the document root, in document order. Each test raises the external event "awardBadge" (no
// value, then the award element) for every award it holds for, every time it runs.
#include <functional>
#include <pugixml.hpp>
#include <string_view>

namespace engine {

class BadgeAwards {
public:
    using Test = std::function<bool(std::string_view type, pugi::xml_node award)>;

    static void raiseWhere(const pugi::xml_document& document, const Test& holds);
    // The award's `value`: an arithmetic text with placeholders.
    static double valueOf(pugi::xml_node award);
};

} // namespace engine
