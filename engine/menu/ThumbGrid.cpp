/*
 * Reads the grid attributes of an element over the struct's own defaults, so an element that names
 * only `hCount` keeps the 1000 by 650 area, four rows and margins of 10.
 */
#include "engine/menu/ThumbGrid.h"

#include "engine/menu/ElementReader.h"

namespace engine::menu {

ThumbGrid ThumbGrid::read(const pugi::xml_node& element) {
    ThumbGrid g;
    g.width = ElementReader::number(element, "width", g.width);
    g.height = ElementReader::number(element, "height", g.height);
    g.hCount = ElementReader::number(element, "hCount", g.hCount);
    g.vCount = ElementReader::number(element, "vCount", g.vCount);
    g.hMargin = ElementReader::number(element, "hMargin", g.hMargin);
    g.vMargin = ElementReader::number(element, "vMargin", g.vMargin);
    return g;
}

} // namespace engine::menu
