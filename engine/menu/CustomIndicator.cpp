/*
 * Refreshes its text at each state check; with updateOnlyOnce the first check is also the last to
 * do so.
 */
#include "engine/menu/CustomIndicator.h"

#include "engine/menu/ElementReader.h"

namespace engine::menu {

void CustomIndicator::checkStates() {
    MenuItemBase::checkStates();
    if (!keepUpdating_) return;
    if (medium_ == "text") setText();
    if (ElementReader::isTrue(myData_, "updateOnlyOnce")) keepUpdating_ = false;
}

} // namespace engine::menu
