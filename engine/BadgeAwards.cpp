/*
 * Offers each configured award to the caller's test and raises an external event for those it
 * accepts, while valueOf turns an award's value into a number.
 */
#include "engine/BadgeAwards.h"

#include "engine/ExternalAPIManager.h"
#include "engine/core/Utility.h"

namespace engine {

void BadgeAwards::raiseWhere(const pugi::xml_document& document, const Test& holds) {
    for (pugi::xml_node group : document.document_element().children("badgesAchievements"))
        for (pugi::xml_node award : group.children("award")) {
            // An award without a type reaches the test with an empty text.
            if (!holds(award.attribute("type").value(), award)) continue;
            ExternalAPIManager::raise("awardBadge", ExternalAPIManager::EventArgument::null(),
                                      {ExternalAPIManager::EventArgument(award)});
        }
}

double BadgeAwards::valueOf(pugi::xml_node award) {
    return core::Utility::calculateValue(award.attribute("value").value());
}

} // namespace engine
