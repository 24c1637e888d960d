/*
 * An empty default, so that subclasses need not override receiveData.
 */
#include "engine/core/GameElement.h"

namespace engine::core {

void GameElement::receiveData(const pugi::xml_node&) {}

} // namespace engine::core
