#include "engine/SoundManager.h"

#include "runtime/core/Log.h"

namespace engine {

SoundManager::SoundManager() { runtime::core::Log::write("SoundManager: created (sound is not built yet)"); }
void SoundManager::suspendAudio() { runtime::core::Log::write("SoundManager.suspendAudio: sound is not built yet"); }
void SoundManager::resumeAudio() { runtime::core::Log::write("SoundManager.resumeAudio: sound is not built yet"); }

} // namespace engine
