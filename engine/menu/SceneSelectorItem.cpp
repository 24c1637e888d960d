/*
 * Writes one log line when created and adds nothing to the display.
 */
#include "engine/menu/SceneSelectorItem.h"

#include "runtime/core/Log.h"

namespace engine::menu {

void SceneSelectorItem::create() { runtime::core::Log::write("SceneSelectorItem: created (not built yet)"); }

} // namespace engine::menu
