/*
 * Creation here only writes a log line; no base drawing runs.
 */
#include "engine/menu/GallerySelectorItem.h"

#include "runtime/core/Log.h"

namespace engine::menu {

void GallerySelectorItem::create() { runtime::core::Log::write("GallerySelectorItem: created (not built yet)"); }

} // namespace engine::menu
