#pragma once
// The controller of an application that is one game: it loads the game at once, and the
// game's quit request ends the application.
#include "host/gamewrapper/AppController.h"

namespace host::gamewrapper {

class SingleAppController : public AppController {
public:
    // `gameFile`: the game module to load (empty: the game host's GAME_URL beside the program).
    SingleAppController(runtime::display::Stage& stage, runtime::geom::Rect screenRect, AppContext context,
                        AppShell shell = {}, const std::string& gameFile = "");
    void onGameQuit() override;
};

} // namespace host::gamewrapper
