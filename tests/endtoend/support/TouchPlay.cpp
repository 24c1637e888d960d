#include "tests/endtoend/support/TouchPlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace endtoend {

using Point = GameContent::Point;

namespace {
// How far from its target a drag starts, and how many moves take it there.
constexpr double DRAG_LENGTH = 60;
constexpr int DRAG_MOVES = 4;
// A wait that lets a frame or two see where the pointer is.
constexpr const char* FRAMES = "wait 100\n";

std::string line(const char* command, Point p) {
    std::ostringstream s;
    s << command << " " << p.first << " " << p.second << "\n";
    return s.str();
}
} // namespace

bool TouchPlay::nearCrosshair(Point p) const {
    auto near = [&](Point c) {
        return std::abs(p.first - c.first) < DRAG_TOLERANCE && std::abs(p.second - c.second) < DRAG_TOLERANCE;
    };
    return near(crosshair_) || near(game_.onRightPicture(crosshair_));
}

Point TouchPlay::pressPoint(Point target) const {
    // Away from the target in one of eight directions, a few pixels inside the picture and off
    // the crosshairs; the moves from there to the target stay on the picture, as both ends do.
    for (const auto& [dx, dy] : {std::pair{0, 1}, std::pair{0, -1}, std::pair{1, 0}, std::pair{-1, 0}, std::pair{1, 1},
                                 std::pair{-1, -1}, std::pair{1, -1}, std::pair{-1, 1}}) {
        const Point p{target.first + dx * DRAG_LENGTH, target.second + dy * DRAG_LENGTH};
        if (game_.onLeftPicture(p, 5) && !nearCrosshair(p)) return p;
    }
    ADD_FAILURE() << "no place to start a drag to " << target.first << "," << target.second;
    return target;
}

std::string TouchPlay::dragTo(Point target) {
    const Point from = pressPoint(target);
    std::string s = line("press", from);
    for (int i = 1; i <= DRAG_MOVES; ++i) {
        const double f = double(i) / DRAG_MOVES;
        s += line("move",
                  {from.first + (target.first - from.first) * f, from.second + (target.second - from.second) * f});
        s += FRAMES;
    }
    crosshair_ = target;
    return s + line("release", target);
}

std::string TouchPlay::steerTo(Point target, runtime::testing::PointerPath& pointer) {
    const Point from = pressPoint(target);
    // The finger moves away from the target: the crosshairs go where the emulated pointer is.
    const Point aside{from.first + (from.first - target.first) / 4, from.second + (from.second - target.second) / 4};
    std::string s =
        line("press", from) + line("move", aside) + std::string(FRAMES) + pointer.to(target.first, target.second);
    crosshair_ = {runtime::testing::PointerPath::onGrid(target.first),
                  runtime::testing::PointerPath::onGrid(target.second)};
    return s + line("release", aside);
}

std::string TouchPlay::tap() const { return GameContent::click(crosshair_); }

} // namespace endtoend
