/*
 * Overrides the base creation step, logging one line instead of drawing.
 */
#include "engine/menu/GameElementItem.h"

#include "runtime/core/Log.h"

namespace engine::menu {

void GameElementItem::create() { runtime::core::Log::write("GameElementItem: created (not built yet)"); }

} // namespace engine::menu
