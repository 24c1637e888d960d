/*
 * Writes the requested hint kind to the log and leaves the target untouched, so nothing changes on
 * screen.
 */
#include "engine/effects/HintEffectManager.h"

#include "runtime/core/Log.h"

namespace engine::effects {

void HintEffectManager::Hint(const std::shared_ptr<runtime::display::DisplayObject>& target, const std::string& kind) {
    (void)target;
    runtime::core::Log::write("HintEffectManager.Hint: " + kind + " (hint effects are not built yet)");
}

} // namespace engine::effects
