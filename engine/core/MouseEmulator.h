#pragma once
// The keyboard-driven emulated pointer: the arrow keys move a drawn pointer over the game in
// fixed steps inside the game's design area, and Enter offers a click at its position to the
// target that has declared itself active. Targets watch the pointer themselves (through
// REFERENCE) and claim or release `activeButton`; the emulator never writes it.
#include "engine/core/ActionManager.h"
#include "engine/core/EmulatedMouseClickInterface.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/geom/Geometry.h"

#include <cstdint>
#include <memory>

namespace runtime::display {
class Stage;
}

namespace engine::core {

class MouseEmulator : public runtime::display::Sprite {
public:
    // The step of an arrow key when `mouseEmulatedMoveAmount` is unset or unusable.
    static constexpr double DEFAULT_STEP = 25;

    // Draws the pointer at (0, 0), listens to every key pressed on the stage and registers
    // the action "setCursorPosition".
    MouseEmulator();
    ~MouseEmulator() override;

    static MouseEmulator* REFERENCE;
    // Tests: forget the published instance.
    static void reset() { REFERENCE = nullptr; }

    // The pointer position in game coordinates.
    double xPos = 0, yPos = 0;
    // The same position as a point, equal to (xPos, yPos) after every redraw.
    runtime::geom::Point mousePoint{0, 0};
    // The target that receives Enter; written by the targets, never by the emulator.
    std::weak_ptr<EmulatedMouseClickInterface> activeButton;
    // The drawn pointer; its top-left corner is the hot spot.
    const std::shared_ptr<runtime::display::Shape> cursorImage;

    // One key press anywhere: arrows move, every key takes back a step out of the area, Enter
    // clicks the active target.
    void keyDownHandler(uint32_t keyCode);
    // The step of one arrow key: `mouseEmulatedMoveAmount`, or DEFAULT_STEP when it is unset,
    // no number, infinite or negative.
    static double moveAmount();

private:
    void setCursorPosition(const std::vector<std::string>& args);
    void redraw();

    std::weak_ptr<runtime::display::Stage> stage_;
    runtime::events::ListenerId keyListener_ = 0;
    ActionCallbackPtr setCursorAction_;
};

} // namespace engine::core
