#include "engine/playerUnique/InitPreloaderAssets.h"

#include "runtime/core/Log.h"

namespace engine::playerUnique {

InitPreloaderAssets::InitPreloaderAssets() { runtime::core::Log::write("InitPreloaderAssets: created (assets are not built yet)"); }

} // namespace engine::playerUnique
