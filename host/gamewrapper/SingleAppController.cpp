/*
 * Hands the base controller a single module path during construction, and answers a quit request
 * by ending the game first and the application after it.
 */
#include "host/gamewrapper/SingleAppController.h"

namespace host::gamewrapper {

SingleAppController::SingleAppController(runtime::display::Stage& stage, runtime::geom::Rect screenRect,
                                         AppContext context, AppShell shell, const std::string& gameFile)
    : AppController(stage, screenRect, std::move(context), std::move(shell)) {
    loadGame(gameFile.empty() ? GameWrapper::besideApplication(GameWrapper::GAME_URL) : gameFile);
}

void SingleAppController::onGameQuit() {
    quitGame();
    quitApp();
}

} // namespace host::gamewrapper
