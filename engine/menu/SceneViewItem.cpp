/*
 * Only logs its creation; no child is added for display.
 */
#include "engine/menu/SceneViewItem.h"

#include "runtime/core/Log.h"

namespace engine::menu {

void SceneViewItem::create() { runtime::core::Log::write("SceneViewItem: created (not built yet)"); }

} // namespace engine::menu
