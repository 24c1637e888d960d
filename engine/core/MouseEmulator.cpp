/*
 * Publishes the newest instance through REFERENCE; destroying an older one leaves the newer one
 * published, and destroying the published one clears it.
 */
#include "engine/core/MouseEmulator.h"

#include "runtime/core/Log.h"

namespace engine::core {

MouseEmulator* MouseEmulator::REFERENCE = nullptr;

MouseEmulator::MouseEmulator() {
    REFERENCE = this;
    runtime::core::Log::write("MouseEmulator: created (the emulated pointer is not built yet)");
}

MouseEmulator::~MouseEmulator() {
    if (REFERENCE == this) REFERENCE = nullptr;
}

} // namespace engine::core
