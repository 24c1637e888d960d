#include "engine/menu/CPMStarItem2.h"

#include "engine/menu/ElementReader.h"

namespace engine::menu {

void CPMStarItem2::readIds() { contentSpotId_ = std::string(ElementReader::text(myData_, "contentSpotId")); }

// The text goes into the address unescaped, as the ad network's ids are written.
std::string CPMStarItem2::query() const { return "?contentspotid=" + contentSpotId_; }

} // namespace engine::menu
