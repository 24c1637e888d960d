/*
 * Set-up comes in two steps: the constructor prepares assets and sound, and the first arrival on
 * the stage builds the game. From then on, activation changes suspend or resume sound and frame
 * rate, though only while `mobileApp` is true.
 */
#include "game/Main.h"

#include "engine/ExternalAPIManager.h"
#include "engine/GameState.h"
#include "engine/playerUnique/InitMainAssets.h"
#include "runtime/display/Stage.h"
#include "runtime/tween/Tween.h"

namespace game {

namespace ev = runtime::events;
using engine::GameState;

Main::Main() {
    engine::playerUnique::InitMainAssets mainAssets;
    soundManager_ = std::make_unique<engine::SoundManager>();
    addEventListener(ev::Event::ADDED_TO_STAGE, [this](ev::Event&) {
        // ADDED_TO_STAGE can fire again if this object is re-added; without the flag a second game
        // would be built.
        if (!started_) onStage();
    });
    if (engine::ExternalAPIManager::REFERENCE) engine::ExternalAPIManager::REFERENCE->doAction("gameDoneLoading");
}

void Main::onStage() {
    started_ = true;
    addEventListener(ev::Event::ACTIVATE, [this](ev::Event&) { activationChanged(true); });
    addEventListener(ev::Event::DEACTIVATE, [this](ev::Event&) { activationChanged(false); });
    stop();
    game_ = std::make_shared<engine::DifferenceGame>(this, soundManager_.get());
    addChild(game_);
    // Hidden before `ini()`, so the one-second fade starts from nothing.
    game_->setAlpha(0);
    game_->ini();
    runtime::tween::Tween::to(game_, 1.0, {{"alpha", 1.0}});
}

void Main::activationChanged(bool active) {
    if (!GameState::get("mobileApp").toBoolean()) return;
    auto* stage = this->stage();
    if (active) {
        soundManager_->resumeAudio();
        // `orgFrameRate` is stored by the loading screen when it arrives on the stage.
        if (stage) stage->setFrameRate(GameState::getNumber("orgFrameRate"));
    } else {
        soundManager_->suspendAudio();
        if (stage) stage->setFrameRate(1);
    }
}

} // namespace game
