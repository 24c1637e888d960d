#pragma once
// The game object, root of the running game: it owns the game's action table, the game screen,
// the game's menus, a whole-screen transition player and the overlay layer of effects and
// notices. It starts games and carries out every whole-screen change (a game start, a menu
// shown or hidden): a picture of the game layer before and after the change, and a transition
// between the two while pointer input of the whole game object is off (keys still act).
#include "engine/ActionManagerPellory.h"
#include "engine/GameInterface.h"
#include "engine/menu/MenuScreenManager.h"
#include "engine/transitions/TransitionManager.h"
#include "runtime/bitmap/BitmapData.h"
#include "runtime/display/Sprite.h"

#include <memory>
#include <pugixml.hpp>

namespace engine {

class SoundManager;

class DifferenceGame : public runtime::display::Sprite {
public:
    // `main` is the game's main object (on the stage, whose keys the action table follows);
    // `soundManager` is the main object's sound manager (none in some tests).
    DifferenceGame(runtime::display::DisplayObject* main, SoundManager* soundManager);
    ~DifferenceGame() override;

    static DifferenceGame* REFERENCE;

    // Seconds of a whole-screen change whose menu names no time.
    static constexpr double DEFAULT_TRANSITION_SECONDS = 0.5;

    runtime::display::DisplayObject* const main;
    const pugi::xml_document* gameData = nullptr;
    const std::unique_ptr<ActionManagerPellory> actionManager;
    std::shared_ptr<GameInterface> gameInterface;
    // The manager of the game's menus; while it is visible a menu covers the game.
    std::shared_ptr<menu::MenuScreenManager> menuScreenManager;
    // The top layer: effects and notices; it takes no pointer input.
    std::shared_ptr<runtime::display::Sprite> overlayLayer;

    SoundManager* soundManager() const { return soundManager_; }

    // Builds the game screen and the menus, shows the first menu and starts the music.
    void ini();
    // Starts a game at the game state's currentScene.
    void startGame();
    // The picture before a change; a second call before the change completes keeps the first.
    void snapExistingBitmap();
    // The picture after a change, then the transition.
    void changeState();
    void runTransition();

    const std::shared_ptr<runtime::display::Sprite>& gameLayer() const { return gameLayer_; }
    const std::shared_ptr<transitions::TransitionManager>& transitionManager() const { return transitionManager_; }
    const runtime::bitmap::BitmapDataPtr& currentBitmapData() const { return currentBitmapData_; }
    const runtime::bitmap::BitmapDataPtr& nextBitmapData() const { return nextBitmapData_; }
    bool captureFirst() const { return captureFirst_; }

    // Tests: forget the published instance.
    static void reset() { REFERENCE = nullptr; }

private:
    void transitionDone();
    void setPointerInput(bool on);

    SoundManager* const soundManager_;
    int width_ = 0, height_ = 0;
    std::shared_ptr<transitions::TransitionManager> transitionManager_;
    runtime::core::Registration transitionHandler_;
    runtime::bitmap::BitmapDataPtr currentBitmapData_, nextBitmapData_;
    std::shared_ptr<runtime::display::Sprite> gameLayer_;
    bool captureFirst_ = true;
};

} // namespace engine
