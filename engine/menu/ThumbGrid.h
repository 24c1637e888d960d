#pragma once
// The grid attributes that the scene selection and the gallery share, read once as plain numbers
// (no placeholders, no arithmetic; a text that is no number gives NaN, which places nothing).
#include <pugixml.hpp>

namespace engine::menu {

struct ThumbGrid {
    double width = 1000, height = 650, hCount = 7, vCount = 4, hMargin = 10, vMargin = 10;

    static ThumbGrid read(const pugi::xml_node& element);
};

} // namespace engine::menu
