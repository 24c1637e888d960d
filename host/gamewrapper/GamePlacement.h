#pragma once
// Where the 1024 x 600 game area goes on a stage: unscaled and centred on a stage 1024 wide and
// 580 to 600 high (up to 10 rows above and below then lie outside), otherwise the area is
// shown full screen.
#include "runtime/geom/Geometry.h"

namespace host::gamewrapper {

struct GamePlacement {
    bool fullScreen = false;
    double x = 0, y = 0;

    static constexpr runtime::geom::Rect GAME_AREA{0, 0, 1024, 600};
    static GamePlacement decide(double stageWidth, double stageHeight);
    bool operator==(const GamePlacement&) const = default;
};

} // namespace host::gamewrapper
