#include "engine/effects/SceneTextEffect.h"

#include "runtime/core/Log.h"

namespace engine::effects {

SceneTextEffect::SceneTextEffect(std::string text) : text(std::move(text)) {}

void SceneTextEffect::run() {
    runtime::core::Log::write("SceneTextEffect: \"" + text + "\" (floating texts are not built yet)");
}

} // namespace engine::effects
