/*
 * Answers the game screen's calls with a log line each, and both effect calls return null, so a
 * caller that keeps an emitter must test it before use. The scene area is static and shared by all
 * readers.
 */
#include "engine/GameInterface.h"

#include "runtime/core/Log.h"

namespace engine {

using runtime::core::Log;

GameInterface::GameInterface() { Log::write("GameInterface: created (the game screen is not built yet)"); }

void GameInterface::badSelection() { Log::write("GameInterface.badSelection: the game screen is not built yet"); }

void GameInterface::foundDifference(DifferenceArea& area) {
    (void)area;
    Log::write("GameInterface.foundDifference: the game screen is not built yet");
}

std::shared_ptr<effects::ParticleEmitter> GameInterface::showGoodEffect(int x, int y, int radiusX, int radiusY) {
    (void)x, (void)y, (void)radiusX, (void)radiusY;
    Log::write("GameInterface.showGoodEffect: the game screen is not built yet");
    return nullptr;
}

std::shared_ptr<effects::ParticleEmitter> GameInterface::showRevealEffect(int x, int y, int width, int height) {
    (void)x, (void)y, (void)width, (void)height;
    Log::write("GameInterface.showRevealEffect: the game screen is not built yet");
    return nullptr;
}

// Size goes back to 1 by 1, not 0, which keeps a division by it defined; currentSceneNumber
// belongs to each instance and is untouched.
void GameInterface::reset() {
    interfaceRectangle = {};
    sceneWidth = 1;
    sceneHeight = 1;
}

} // namespace engine
