#include "engine/playerUnique/InitMainAssets.h"

#include "runtime/core/Log.h"

namespace engine::playerUnique {

InitMainAssets::InitMainAssets() { runtime::core::Log::write("InitMainAssets: created (assets are not built yet)"); }

} // namespace engine::playerUnique
