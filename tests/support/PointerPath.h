#pragma once
// The script lines that move the emulated pointer with the arrow keys alone: it starts at the
// stage's top-left corner and moves in steps of 25 pixels, so every target is reached at the
// grid point nearest to it.
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>

namespace runtime::testing {

class PointerPath {
public:
    // The pointer's step for one arrow key.
    static constexpr int STEP = 25;
    // The grid point nearest to a stage coordinate.
    static int onGrid(double v) { return int(std::lround(v / STEP)) * STEP; }

    // Arrow keys from where the pointer is to the grid point (x, y), then a few frames for the
    // target under it to claim the pointer.
    void moveTo(int x, int y, std::ostream& out) {
        for (; x_ < x; x_ += STEP) out << "key RIGHT\n";
        for (; x_ > x; x_ -= STEP) out << "key LEFT\n";
        for (; y_ < y; y_ += STEP) out << "key DOWN\n";
        for (; y_ > y; y_ -= STEP) out << "key UP\n";
        out << "wait 100\n";
    }
    // The same as a string of script lines, the target rounded onto the grid.
    std::string to(double x, double y) {
        std::ostringstream out;
        moveTo(onGrid(x), onGrid(y), out);
        return out.str();
    }

private:
    int x_ = 0, y_ = 0;
};

} // namespace runtime::testing
