/*
 * Builds the running game's layers and carries every whole-screen change through the same steps. A
 * change first calls snapExistingBitmap, then alters the game layer, then calls changeState, which
 * takes the second picture and plays the transition between the two. transitionDone gives pointer
 * input back and clears the one-time settings. ini must run before startGame, since it creates the
 * game screen. The captureFirst_ flag ties overlapping changes together.
 */
#include "engine/DifferenceGame.h"

#include "engine/DifferenceSceneUserInput.h"
#include "engine/GameState.h"
#include "engine/SoundManager.h"
#include "engine/core/DataXML.h"
#include "engine/core/NumberText.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"

#include <cmath>

namespace engine {

using runtime::core::Log;

DifferenceGame* DifferenceGame::REFERENCE = nullptr;

namespace {
// A design size as whole pixels; one that is no positive number takes the stage's.
int designSize(const char* key, int stageSize) {
    // Fractions are cut, so 960.7 becomes 960; 0.5, not-a-number and sizes above 32768 fall back
    // to the stage's size.
    const double v = GameState::getNumber(key);
    if (std::isfinite(v) && v >= 1 && v <= 1 << 15) return int(v);
    Log::write(std::string("DifferenceGame: ") + key + " is " + core::NumberText::format(v) + ", the stage's " +
               std::to_string(stageSize) + " is used");
    return stageSize;
}
runtime::display::Stage& stageOf(runtime::display::DisplayObject* main) {
    // Without a main object on a stage, the loop's own stage supplies the size.
    if (main && main->stage()) return *main->stage();
    return runtime::clock::Loop::instance().stage();
}
} // namespace

DifferenceGame::DifferenceGame(runtime::display::DisplayObject* main, SoundManager* soundManager)
    : main(main), actionManager(std::make_unique<ActionManagerPellory>(main, this)), soundManager_(soundManager) {
    REFERENCE = this;
    gameData = &core::DataXML::xml();
    const runtime::display::Stage& stage = stageOf(main);
    width_ = designSize("nativeGameWidth", stage.stageWidth());
    height_ = designSize("nativeGameHeight", stage.stageHeight());
    transitionManager_ = std::make_shared<transitions::TransitionManager>(0, 0, width_, height_);
    transitionManager_->setVisible(false);
    // Opaque black pictures of the game's size, so neither picture is null before the first
    // change.
    currentBitmapData_ = std::make_shared<runtime::bitmap::BitmapData>(width_, height_, false, 0xFF000000);
    nextBitmapData_ = std::make_shared<runtime::bitmap::BitmapData>(width_, height_, false, 0xFF000000);
    gameLayer_ = std::make_shared<runtime::display::Sprite>();
    overlayLayer = std::make_shared<runtime::display::Sprite>();
    overlayLayer->setMouseEnabled(false);
    overlayLayer->setMouseChildren(false);
    overlayLayer->setUseHandCursor(false);
}

DifferenceGame::~DifferenceGame() {
    // A newer game may have published itself meanwhile; its reference must survive this one's end.
    if (REFERENCE == this) REFERENCE = nullptr;
}

void DifferenceGame::ini() {
    // The order of the steps sets the stacking: menus cover the game screen inside the game layer,
    // the transition player lies above that layer, and the overlay comes on top. As the player and
    // the overlay are outside the game layer, they are not part of the pictures drawn from it.
    GameState::setDefaults();
    addChild(gameLayer_);
    gameInterface = std::make_shared<GameInterface>(*this, *gameData);
    gameLayer_->addChild(gameInterface);
    gameInterface->ini();
    menuScreenManager = std::make_shared<menu::MenuScreenManager>();
    gameLayer_->addChild(menuScreenManager);
    const GameValue named = GameState::get("firstMenuScreen");
    // Only an absent entry or one without a value gives "root"; an empty text is passed on as it
    // is.
    const std::string first = !named.isAbsent() && !named.isNoValue() ? named.toText() : "root";
    Log::write("DifferenceGame: the first menu is \"" + first + "\"");
    menuScreenManager->renderMenu(first);
    addChild(transitionManager_);
    addChild(overlayLayer);
    if (GameState::get("musicOn").isText("true") && soundManager_) soundManager_->playMusic();
}

void DifferenceGame::startGame() {
    auto keep = shared_from_this();
    GameState::setDefaults();
    // Must come before startNewGame, or the "before" picture would already show the new game.
    snapExistingBitmap();
    gameInterface->startNewGame();
    changeState();
}

void DifferenceGame::snapExistingBitmap() {
    // The crosshairs stay out of the pictures.
    if (DifferenceSceneUserInput* input = DifferenceSceneUserInput::REFERENCE) input->setVisible(false);
    // The flag is set again only when a transition completes. If a menu is hidden and a game
    // starts during that transition, the second transition still begins from the picture taken
    // before the menu went.
    if (captureFirst_) currentBitmapData_ = transitionManager_->drawBitmapClean(*gameLayer_);
    captureFirst_ = false;
}

void DifferenceGame::changeState() {
    nextBitmapData_ = transitionManager_->drawBitmapClean(*gameLayer_);
    runTransition();
}

void DifferenceGame::runTransition() {
    transitionManager_->setVisible(true);
    // Off for the whole game object until transitionDone, so no click reaches the screen beneath
    // the transition.
    setPointerInput(false);
    std::string name = "crossFade";
    double seconds = DEFAULT_TRANSITION_SECONDS;
    // Name and time are chosen separately: a change may name its own transition and still take the
    // default 0.5 seconds.
    if (GameState::get("useCustomTransition").toBoolean()) name = GameState::getText("transitionToUse");
    if (GameState::get("useCustomTransitionTime").toBoolean()) seconds = GameState::getNumber("customTransitionTime");
    transitionManager_->setCurrentTransition(name);
    transitionManager_->setTransitionTime(seconds);
    // One registration at a time: a change that starts while another plays replaces it, and
    // the one it interrupts never completes.
    std::weak_ptr<DifferenceGame> weak = std::static_pointer_cast<DifferenceGame>(shared_from_this());
    // The game owns the transition manager, so a strong pointer in the handler could keep both
    // alive for good. Registering before doTransition also catches a transition that completes at
    // once.
    transitionHandler_ = transitionManager_->onComplete([weak](const runtime::events::Event*) {
        if (auto self = weak.lock()) self->transitionDone();
    });
    transitionManager_->doTransition(currentBitmapData_, nextBitmapData_);
}

void DifferenceGame::transitionDone() {
    transitionManager_->setVisible(false);
    setPointerInput(true);
    // Custom settings last for one completed change; the next one uses the cross-fade and default
    // time unless they are set again.
    GameState::set("useCustomTransition", false);
    GameState::set("useCustomTransitionTime", false);
    captureFirst_ = true;
    if (DifferenceSceneUserInput* input = DifferenceSceneUserInput::REFERENCE) input->setVisible(true);
    // Done last, because this method is running from inside that very handler.
    transitionHandler_.end();
}

void DifferenceGame::setPointerInput(bool on) {
    // The first flag covers the game object itself, the second everything below it.
    setMouseEnabled(on);
    setMouseChildren(on);
}

} // namespace engine
