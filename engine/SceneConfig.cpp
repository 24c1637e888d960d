/*
 * Finds scene elements below the root of the configuration document and reads attribute text as
 * numbers or flags. Nothing is cached: a lookup scans the document as it stands at the call.
 */
#include "engine/SceneConfig.h"

#include "engine/GameValue.h"
#include "engine/core/DataXML.h"

#include <string>

namespace engine {

pugi::xml_node SceneConfig::imageSet(int index) {
    if (index < 0) return {};
    // Counts imageSet children only: with imageSet, menu, imageSet under the root, index 1 gives
    // the second imageSet.
    int at = 0;
    for (pugi::xml_node set : core::DataXML::xml().document_element().children("imageSet"))
        if (at++ == index) return set;
    return {};
}

pugi::xml_node SceneConfig::menuById(std::string_view id) {
    for (pugi::xml_node menu : core::DataXML::xml().document_element().children("menu"))
        if (std::string_view(menu.attribute("id").value()) == id) return menu;
    return {};
}

std::vector<pugi::xml_node> SceneConfig::difAreas(pugi::xml_node imageSet) {
    std::vector<pugi::xml_node> areas;
    for (pugi::xml_node area : imageSet.children("difArea")) areas.push_back(area);
    return areas;
}

double SceneConfig::number(pugi::xml_attribute attribute) {
    return GameValue(std::string(attribute.value())).toNumber();
}

bool SceneConfig::isTrue(pugi::xml_attribute attribute) { return std::string_view(attribute.value()) == "true"; }

} // namespace engine
