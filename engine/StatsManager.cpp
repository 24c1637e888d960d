#include "engine/StatsManager.h"

#include "runtime/core/Log.h"

namespace engine {

StatsManager* StatsManager::REFERENCE = nullptr;

StatsManager::StatsManager(runtime::display::DisplayObject* gameRoot) {
    (void)gameRoot;
    REFERENCE = this;
    runtime::core::Log::write("StatsManager: created (statistics are not built yet)");
}

void StatsManager::startSession() { runtime::core::Log::write("StatsManager.startSession: statistics are not built yet"); }

} // namespace engine
