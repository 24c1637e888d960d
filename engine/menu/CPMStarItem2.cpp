/*
 * Replaces the base creation step with a single log line.
 */
#include "engine/menu/CPMStarItem2.h"

#include "runtime/core/Log.h"

namespace engine::menu {

void CPMStarItem2::create() { runtime::core::Log::write("CPMStarItem2: created (not built yet)"); }

} // namespace engine::menu
