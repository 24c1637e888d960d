/*
 * Leaves a log line on creation and puts nothing on the display.
 */
#include "engine/menu/SharedPictureItem.h"

#include "runtime/core/Log.h"

namespace engine::menu {

void SharedPictureItem::create() { runtime::core::Log::write("SharedPictureItem: created (not built yet)"); }

} // namespace engine::menu
