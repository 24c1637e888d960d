/*
 * Publishes the newest game object through a static pointer and logs its creation and its ini
 * call; the main object is ignored.
 */
#include "engine/DifferenceGame.h"

#include "runtime/core/Log.h"

namespace engine {

DifferenceGame* DifferenceGame::REFERENCE = nullptr;

DifferenceGame::DifferenceGame(runtime::display::DisplayObject* mainObject) {
    (void)mainObject;
    REFERENCE = this;
    runtime::core::Log::write("DifferenceGame: created (play is not built yet)");
}

void DifferenceGame::ini() { runtime::core::Log::write("DifferenceGame.ini: play is not built yet"); }

} // namespace engine
