/*
 * Returns the module's global state to its start by calling a fixed sequence of static resets. The
 * published instances are forgotten before the shared stores are emptied, and the loop's
 * end-of-event step comes last, after the other resets. Code outside the engine joins through a
 * list of plain functions that run ahead of the engine's own.
 */
#include "engine/ResetForTests.h"

#include "engine/ActionManagerPellory.h"
#include "engine/DifferenceGame.h"
#include "engine/DifferenceSceneUserInput.h"
#include "engine/ExternalAPIManager.h"
#include "engine/GameInterface.h"
#include "engine/GameState.h"
#include "engine/SoundManager.h"
#include "engine/StatsManager.h"
#include "engine/core/ActionManager.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/DataXML.h"
#include "engine/core/MouseEmulator.h"
#include "engine/effects/SceneTextEffect.h"
#include "gameapi/PLGameAPI.h"
#include "runtime/ResetForTests.h"
#include "runtime/clock/Loop.h"

#include <vector>

namespace engine {
namespace {
// The list is built on the first call, so a registration made during static initialisation of
// another source file finds it ready.
std::vector<void (*)()>& outsideResets() {
    static std::vector<void (*)()> resets;
    return resets;
}

// Called first, so that nothing taken down below reaches an instance a test has already dropped.
void forgetPublishedInstances() {
    // These run in the order they were added, and the list is kept, so one registration serves
    // repeated resets.
    for (auto reset : outsideResets()) reset();
    DifferenceGame::reset();
    ActionManagerPellory::reset();
    GameInterface::reset();
    DifferenceSceneUserInput::reset();
    ExternalAPIManager::reset();
    StatsManager::reset();
    SoundManager::reset();
    core::MouseEmulator::reset();
}
} // namespace

void addResetForTests(void (*reset)()) { outsideResets().push_back(reset); }

void resetForTests() {
    forgetPublishedInstances();
    core::AssetLibrary::reset(); // with the external asset list and the fetch time-out
    effects::SceneTextEffect::resetCache();
    runtime::resetForTests();
    core::ActionManager::reset();
    GameState::reset();
    core::DataXML::reset();
    gameapi::PLGameAPI::reset();
    runtime::clock::Loop::endOfEvent();
}

} // namespace engine
