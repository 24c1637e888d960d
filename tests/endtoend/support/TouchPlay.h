#pragma once
// The script lines of a touch player. Two crosshairs, one on each picture, move together; a
// press away from them starts a drag (the button held while the pointer moves with `move`), and
// once the pointer is released a tap on a crosshair (a press and release within the drag
// tolerance of its centre) clicks the other picture at that spot. With the emulated pointer on,
// the crosshairs of a drag follow the emulated pointer, which the arrow keys steer while the
// finger is held, instead of the finger. The crosshairs are followed here, so that every drag
// starts away from them.
#include "tests/endtoend/support/GameContent.h"
#include "tests/support/PointerPath.h"

#include <string>

namespace endtoend {

class TouchPlay {
public:
    // Nearer than this to a crosshair's centre in x and in y, a press selects it.
    static constexpr double DRAG_TOLERANCE = 20;

    // The crosshairs where a scene shows them first: at the pictures' centres.
    explicit TouchPlay(const GameContent& game) : game_(game), crosshair_(game.leftPictureCentre()) {}

    // The left picture's crosshair, in stage pixels.
    GameContent::Point crosshair() const { return crosshair_; }

    // The crosshairs dragged by the finger onto `target` (on the left picture), in a few moves
    // with the button held, and released there.
    std::string dragTo(GameContent::Point target);
    // The crosshairs dragged onto the emulated pointer, which the arrow keys move to the grid
    // point nearest to `target` while the finger is held (and moved a little, away from the
    // target).
    std::string steerTo(GameContent::Point target, runtime::testing::PointerPath& pointer);
    // A tap on the left picture's crosshair: the right picture tests that spot.
    std::string tap() const;

private:
    // A point of the left picture to press on, away from both crosshairs and near `target`.
    GameContent::Point pressPoint(GameContent::Point target) const;
    bool nearCrosshair(GameContent::Point p) const;

    const GameContent& game_;
    GameContent::Point crosshair_;
};

} // namespace endtoend
