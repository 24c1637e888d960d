#pragma once
// Reading the scene parts of the configuration document: the imageSet element of a scene, the
// menu of an exact id, and attribute numbers as the scene schema reads them.
#include <pugixml.hpp>

#include <string_view>
#include <vector>

namespace engine {

class SceneConfig {
public:
    // The index-th imageSet child of the root, in document order; an empty node when there is none.
    static pugi::xml_node imageSet(int index);
    // The first menu child of the root whose id is exactly `id`; an empty node when there is none.
    static pugi::xml_node menuById(std::string_view id);
    // The difArea children of a scene element, in document order.
    static std::vector<pugi::xml_node> difAreas(pugi::xml_node imageSet);
    // The number of an attribute's text; an absent attribute reads as the empty text, so 0.
    static double number(pugi::xml_attribute attribute);
    // Whether the attribute's text is exactly "true".
    static bool isTrue(pugi::xml_attribute attribute);
};

} // namespace engine
