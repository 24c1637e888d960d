#pragma once
// The keyboard-driven emulated pointer; its keys and drawing are not built yet. Its targets
// already use what it publishes: the one instance, the pointer position and the active target.
#include "engine/core/EmulatedMouseClickInterface.h"
#include "runtime/display/Sprite.h"

#include <memory>

namespace engine::core {

class MouseEmulator : public runtime::display::Sprite {
public:
    MouseEmulator();
    ~MouseEmulator() override;

    static MouseEmulator* REFERENCE;
    // Tests: forget the published instance.
    static void reset() { REFERENCE = nullptr; }

    // The pointer position in game coordinates.
    double xPos = 0, yPos = 0;
    // The target that receives Enter; written by the targets, never by the emulator.
    std::weak_ptr<EmulatedMouseClickInterface> activeButton;
};

} // namespace engine::core
