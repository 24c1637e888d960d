/*
 * Chooses the placement from the stage size alone: 1024 x 580 gives x 0 and y (580 - 600) / 2 =
 * -10.
 */
#include "host/gamewrapper/GamePlacement.h"

namespace host::gamewrapper {

GamePlacement GamePlacement::decide(double stageWidth, double stageHeight) {
    if (stageWidth == GAME_AREA.width && stageHeight >= 580 && stageHeight <= GAME_AREA.height)
        return {false, (stageWidth - GAME_AREA.width) / 2, (stageHeight - GAME_AREA.height) / 2};
    return {true, 0, 0};
}

} // namespace host::gamewrapper
