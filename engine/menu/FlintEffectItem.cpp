/*
 * Replaces the base widget's creation with one log line, drawing nothing.
 */
#include "engine/menu/FlintEffectItem.h"

#include "runtime/core/Log.h"

namespace engine::menu {

void FlintEffectItem::create() { runtime::core::Log::write("FlintEffectItem: created (not built yet)"); }

} // namespace engine::menu
