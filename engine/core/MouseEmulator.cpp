#include "engine/core/MouseEmulator.h"

#include "runtime/core/Log.h"

namespace engine::core {

MouseEmulator::MouseEmulator() { runtime::core::Log::write("MouseEmulator: created (the emulated pointer is not built yet)"); }

} // namespace engine::core
