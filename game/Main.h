#pragma once
// The game's main object: registers the main assets, creates the sound manager, and fades in
// the game object once it is on the stage.
#include "engine/DifferenceGame.h"
#include "engine/SoundManager.h"
#include "runtime/display/MovieClip.h"

#include <memory>

namespace game {

class Main : public runtime::display::MovieClip {
public:
    Main();
    engine::SoundManager* soundManager() const { return soundManager_.get(); }
    const std::shared_ptr<engine::DifferenceGame>& game() const { return game_; }

private:
    void onStage();
    void activationChanged(bool active);

    std::unique_ptr<engine::SoundManager> soundManager_;
    std::shared_ptr<engine::DifferenceGame> game_;
    bool started_ = false;
};

} // namespace game
