/*
 * Replaces the base creation step with a single log line.
 */
#include "engine/menu/CPMStarItem.h"

#include "runtime/core/Log.h"

namespace engine::menu {

void CPMStarItem::create() { runtime::core::Log::write("CPMStarItem: created (not built yet)"); }

} // namespace engine::menu
