/*
 * Runs the play of one game: it lists the scenes, shows one at a time and applies the rules for
 * finds, misses, hints, score and awards. startNewGame() rebuilds the scene list and calls
 * showScene(), which the other ways of changing scene also end in. A last find in
 * foundDifference() schedules advanceGame(), which runs the scene's own completion action or goes
 * on through showNextScene(). Much of the state lives in GameState keys that menus and configured
 * actions can share, so the order of writing keys and performing actions matters. Actions may come
 * back into these methods, so several of them keep the screen alive while they run.
 */
#include "engine/GameInterface.h"

#include "engine/ActionManagerPellory.h"
#include "engine/BadgeAwards.h"
#include "engine/DifferenceArea.h"
#include "engine/DifferenceEvent.h"
#include "engine/DifferenceGame.h"
#include "engine/DifferenceImage.h"
#include "engine/DifferenceSceneUserInput.h"
#include "engine/ExternalAPIManager.h"
#include "engine/GameState.h"
#include "engine/SceneConfig.h"
#include "engine/SoundManager.h"
#include "engine/StatsManager.h"
#include "engine/core/ActionManager.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/DataXML.h"
#include "engine/core/NumberText.h"
#include "engine/core/Utility.h"
#include "engine/effects/BadClickParticleSettings.h"
#include "engine/effects/FoundAreaParticleSettings.h"
#include "engine/effects/RevealHintParticleSettings.h"
#include "engine/effects/SceneTextEffect.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Stage.h"
#include "runtime/filters/GlowFilter.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

using core::NumberText;
using runtime::core::Log;
using runtime::events::Event;

GameInterface* GameInterface::REFERENCE = nullptr;

namespace {
// The hint timer repeats for as long as anyone plays.
constexpr int HINT_TIMER_REPEATS = 200000000;

// A key that was never set and one set to "no value" both count as unset.
bool holdsValue(const GameValue& v) { return !v.isAbsent() && !v.isNoValue(); }
// Whether a counter of the game state is unset or 0.
bool noneCounted(std::string_view name) {
    const GameValue v = GameState::get(name);
    return !holdsValue(v) || v.toNumber() == 0;
}
// Adds to a counter of the game state; an unset counter starts from 0.
void addTo(std::string_view name, double amount) {
    const GameValue v = GameState::get(name);
    GameState::set(name, (holdsValue(v) ? v.toNumber() : 0) + amount);
}
// The game-state key of a scene: "scene", the number, then `suffix` ("score", "Loop", ...).
std::string sceneKey(double n, std::string_view suffix) {
    return "scene" + NumberText::format(n) + std::string(suffix);
}
// A scene number as the game screen keeps it: numbers beyond int are past every scene (or
// before the first) anyway, and one that is no number is 0.
int sceneIndex(double n) {
    if (std::isnan(n)) return 0;
    return int(std::clamp(n, double(INT_MIN), double(INT_MAX)));
}
// An attribute's number: a text that is no number counts as 0.
double numberOr0(pugi::xml_attribute a) {
    const double v = SceneConfig::number(a);
    return std::isfinite(v) ? v : 0;
}
// Null for an empty entry as well as for one that is not a bitmap; preloadScenes() skips a scene
// on that answer.
runtime::bitmap::BitmapDataPtr pixelsOf(const runtime::display::DisplayObjectPtr& entry) {
    auto* picture = dynamic_cast<runtime::display::Bitmap*>(entry.get());
    return picture ? picture->bitmapData() : nullptr;
}
// A play event with the argument text "null".
void raise(const std::string& eventName) { ExternalAPIManager::raise(eventName, "null"); }
} // namespace

// Sets up none of the layers, the timer or the effects that the other constructor makes, which is
// why the destructor tests its pointers before using them.
GameInterface::GameInterface() = default;

GameInterface::GameInterface(DifferenceGame& game, const pugi::xml_document& configuration)
    : hintTimer(std::make_shared<runtime::clock::Timer>(1000, HINT_TIMER_REPEATS)) {
    REFERENCE = this;
    // The game and the configuration are kept as plain pointers, so both must outlive this screen.
    game_ = &game;
    actionManager = game.actionManager.get();
    configData = &configuration;
    currentSceneNumber = 0;

    // Hint power grows with time here and with each find in foundDifference(). The timer is made
    // now but runs from startNewGame() on.
    hintTimer->addEventListener(Event::TIMER, [this](Event&) { addHintPoints(HINT_POWER_PER_TICK); });

    interfaceLayer_ = std::make_shared<runtime::display::Sprite>();
    sceneLayer_ = std::make_shared<runtime::display::Sprite>();
    userInput_ = std::make_shared<DifferenceSceneUserInput>();
    transitionLayer_ = std::make_shared<runtime::display::Sprite>();
    // This layer lies on top of the others, so it must let the pointer through to the input layer
    // below it.
    transitionLayer_->setMouseEnabled(false);
    transitionLayer_->setMouseChildren(false);
    for (const auto& layer : {interfaceLayer_, sceneLayer_,
                              std::static_pointer_cast<runtime::display::Sprite>(userInput_), transitionLayer_})
        addChild(layer);

    // Must come before the transition player is made, which takes its size from the sceneWidth and
    // sceneHeight set here.
    sizeGame();
    if (auto* stage = game.stage()) {
        // The stage is held weakly, so the screen does not keep it alive. The listener captures
        // this, so the destructor has to remove it from a stage that still exists.
        stage_ = std::static_pointer_cast<runtime::display::Stage>(stage->shared_from_this());
        resizeListener_ = stage->addEventListener(Event::RESIZE, [this](Event&) { sizeGame(); });
    }

    // The player is made just for the text "false". With the key unset sceneTransition_ stays
    // null, and showScene() then changes scenes without a transition.
    if (GameState::get("disableSceneTransitions").isText("false")) {
        // The player lies at the corner of the transition layer, which sizeGame() keeps over the
        // scene layer, so the transition covers the scene wherever the scene area is and
        // however it is scaled.
        sceneTransition_ = std::make_shared<transitions::TransitionManager>(0, 0, sceneWidth, sceneHeight);
        sceneTransition_->setCurrentTransition(
            core::DataXML::getConfig("initialTransition").attribute("value").value());
        sceneTransition_->setVisible(false);
        transitionLayer_->addChild(sceneTransition_);
    }

    makeEffects(game);

    addEventListener(Event::ENTER_FRAME, [this](Event&) { everyFrame(); });
}

GameInterface::~GameInterface() {
    // A newer screen may have published itself already, and its entry must stay.
    if (REFERENCE == this) REFERENCE = nullptr;
    if (hintTimer) hintTimer->stop();
    if (auto stage = stage_.lock(); stage && resizeListener_) stage->removeEventListener(resizeListener_);
    // The scenes end with the game screen, not with the asset library that lists them: the
    // library lasts as long as the module's code, and a scene freed that late would run code
    // that is gone.
    if (gameScenes) dropScenes();
}

// Empties the shared list before it disposes of the scenes, so code that looks a scene up during
// dispose() finds none instead of one half taken down. Entries can be null, for scenes that had no
// picture. The array object itself stays, because it is registered in the asset library.
void GameInterface::dropScenes() {
    const auto old = std::move(gameScenes->items);
    gameScenes->items.clear();
    for (const auto& entry : old)
        if (auto scene = std::static_pointer_cast<DifferenceScene>(std::get<runtime::display::DisplayObjectPtr>(entry)))
            scene->dispose();
}

// Forgets the published screen and puts the scene area back to an empty rectangle with a size of 1
// by 1. The screen object, its timer and its scenes are left as they are.
void GameInterface::reset() {
    REFERENCE = nullptr;
    interfaceRectangle = {};
    sceneWidth = 1;
    sceneHeight = 1;
}

// Works once a shared_ptr owns the screen, so the constructors can't call it. Methods that perform
// actions or raise events hold the result in a local, so that the screen outlives the call even if
// such an action drops its last owner.
std::shared_ptr<GameInterface> GameInterface::self() {
    return std::static_pointer_cast<GameInterface>(shared_from_this());
}

// The key "menuAppend" is put before the id: with "small_" the menu "small_interface" is looked
// up, with an empty text plain "interface".
pugi::xml_node GameInterface::interfaceMenu() {
    return SceneConfig::menuById(GameState::getText("menuAppend") + "interface");
}

// Until this has run there is no menu manager for the interface, and update() and startNewGame()
// pass over it.
void GameInterface::ini() {
    hudMenuManager_ = std::make_shared<menu::MenuScreenManager>();
    interfaceLayer_->addChild(hudMenuManager_);
}

void GameInterface::update() {
    if (hudMenuManager_) hudMenuManager_->update();
}

// Runs once while the screen is built and again at every resize of the stage. It reads the menu
// anew each time, so a changed "menuAppend" takes effect with the next resize. A missing menu
// gives zeros.
void GameInterface::sizeGame() {
    const pugi::xml_node menu = interfaceMenu();
    const double x = numberOr0(menu.attribute("sceneX")), y = numberOr0(menu.attribute("sceneY"));
    const double w = numberOr0(menu.attribute("sceneWidth")), h = numberOr0(menu.attribute("sceneHeight"));
    for (const auto& layer :
         {sceneLayer_, std::static_pointer_cast<runtime::display::Sprite>(userInput_), transitionLayer_})
        layer->setPosition(x, y);
    interfaceRectangle = {x, y, w, h};
    // Fractions are cut off here, while interfaceRectangle keeps them: a width of 640.8 becomes
    // 640.
    sceneWidth = int(w);
    sceneHeight = int(h);
    // The attribute scaleX decides for both axes; without it the layers keep the scale they have.
    if (menu.attribute("scaleX")) {
        const double sx = SceneConfig::number(menu.attribute("scaleX")),
                     sy = SceneConfig::number(menu.attribute("scaleY"));
        for (const auto& layer :
             {sceneLayer_, std::static_pointer_cast<runtime::display::Sprite>(userInput_), transitionLayer_}) {
            layer->setScaleX(sx);
            layer->setScaleY(sy);
        }
    }
}

// Null when there is no list, when n is negative, not a number or past the end, and for a scene
// skipped for want of a picture. Written as !(n >= 0) because a comparison with NaN is false. A
// fraction is cut off, so 2.7 finds scene 2.
std::shared_ptr<DifferenceScene> GameInterface::sceneAt(double n) const {
    if (!gameScenes || !(n >= 0) || n >= double(gameScenes->size())) return nullptr;
    return std::static_pointer_cast<DifferenceScene>(gameScenes->object(size_t(n)));
}

// ---- the scene flow ----

void GameInterface::startNewGame() {
    auto keep = self();
    // The scene on show is taken down before preloadScenes() disposes of the old scenes. With
    // curScene empty, showScene() has no scene to leave and so starts the game without a
    // transition.
    if (auto leaving = curScene) {
        stopSceneTransition();
        leaving->finishShowingScene();
        if (leaving->parent() == sceneLayer_.get()) sceneLayer_->removeChild(leaving.get());
        curScene.reset();
    }
    showingFirstScene = true;
    GameState::set("gameRunning", true);
    GameState::set("playCount", GameState::getNumber("playCount") + 1);
    actionManager->performAction("recordStat,playerStartedGame");
    preloadScenes();
    // showScene() writes this key for the scene it shows, so a game can start at a later scene
    // than 0 when the key still holds one.
    const double first = GameState::getNumber("currentScene");
    currentSceneNumber = sceneIndex(first);
    if (game_->menuScreenManager) game_->menuScreenManager->hide();
    // The menus are gone, so a later "showMenu" of the menu shown last must show it again.
    GameState::set("currentMenuScreen", "none");
    setMouseEnabled(true);
    setMouseChildren(true);
    showScene(first);
    hintTimer->start();
    if (hudMenuManager_) hudMenuManager_->renderMenu("interface");
}

// Makes the scene objects but gives them no pictures or difference areas; preloadScene() does that
// when a scene is about to be shown. The smaller of the two counts decides: 10 pictures and 8
// imageSet elements give scenes 0 to 7.
void GameInterface::preloadScenes() {
    imageArray = core::AssetLibrary::getDataArray("images");
    differenceArray = core::AssetLibrary::getDataArray("differences");
    const size_t pictures = imageArray ? imageArray->size() : 0;
    size_t imageSets = 0;
    for (pugi::xml_node set : configData->document_element().children("imageSet")) {
        (void)set;
        ++imageSets;
    }
    // This runs at every start of a game, so the flag keeps the message to one per screen, as the
    // set of indices does for missing pictures below.
    if (pictures != imageSets && !reportedSceneCount_) {
        reportedSceneCount_ = true;
        Log::write("GameInterface: " + std::to_string(pictures) + " scene pictures and " + std::to_string(imageSets) +
                   " imageSet elements; the game has the first " + std::to_string(std::min(pictures, imageSets)) +
                   " scenes");
    }
    const size_t count = std::min(pictures, imageSets);
    GameState::set("totalScenes", count);

    // The array is made and registered once, then emptied and refilled, so whoever got it from the
    // library sees the scenes of the current game.
    if (!gameScenes) {
        gameScenes = std::make_shared<core::DataArray>();
        core::AssetLibrary::registerDataArray("scenes", gameScenes);
    }
    // The scenes of the last game end here, the one on show included.
    dropScenes();
    for (size_t i = 0; i < count; ++i) {
        if (!pixelsOf(imageArray->object(i))) {
            if (reportedMissingPictures_.insert(i).second)
                Log::write("GameInterface: scene " + std::to_string(i) + " has no picture and is skipped");
            // The empty entry holds the place: with no picture for scene 3, scene 4 still has
            // index 4 and matches its imageSet element.
            gameScenes->push(runtime::display::DisplayObjectPtr());
            continue;
        }
        gameScenes->push(
            runtime::display::DisplayObjectPtr(DifferenceScene::create(self(), SceneConfig::imageSet(int(i)))));
    }
}

// Gives a scene its picture and difference areas once; loaded is set first, so a repeated call
// returns at the top. A scene number without a scene is ignored.
void GameInterface::preloadScene(int n) {
    const auto scene = sceneAt(n);
    if (!scene || scene->loaded) return;
    scene->loaded = true;
    scene->setBitmaps(pixelsOf(imageArray->object(size_t(n))));
    std::vector<runtime::bitmap::BitmapDataPtr> patches;
    // A patch that is not a bitmap goes in as null, so the patches after it keep their places in
    // the list.
    if (const core::DataArrayPtr list = differenceArray ? differenceArray->array(size_t(n)) : nullptr)
        for (size_t k = 0; k < list->size(); ++k) patches.push_back(pixelsOf(list->object(k)));
    const pugi::xml_node element = SceneConfig::imageSet(n);
    scene->prepareDifferences(SceneConfig::difAreas(element), patches, element.attribute("correctSide").value());
}

// Changes to scene n, or ends the game when n is past the last scene. The steps run in a fixed
// order: sound and counters, the scene's onBeforeAction, leaving the old scene, saving, loading,
// the transition, and last the input areas and the clock.
void GameInterface::showScene(double n, bool skipTransition) {
    // Negative numbers, NaN and fractions are refused without a change. Infinity passes and is
    // treated as past the last scene.
    if (!gameScenes || !(n >= 0) || n != std::floor(n)) return;
    if (sceneChangeDepth_ >= MAX_NESTED_SCENE_CHANGES) {
        Log::write("GameInterface.showScene: scene changes kept starting scene changes; scene " +
                   NumberText::format(n) + " is not shown");
        return;
    }
    auto keep = self();
    // Counts the calls now running inside one another, since actions performed below may change
    // the scene again. The destructor counts down on every way out, early returns included.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(sceneChangeDepth_);

    // Scenes without a picture are passed over.
    while (n < double(gameScenes->size()) && !sceneAt(n)) n += 1;
    SoundManager* sound = game_->soundManager();

    // Scene loop and music volume.
    const GameValue loop = GameState::get(sceneKey(n, "Loop"));
    if (sound) sound->playSceneLoop(holdsValue(loop) ? loop.toText() : "none");
    // A volume set for this scene goes before the general one, which also comes back when the next
    // scene has none of its own.
    const GameValue volume = GameState::get(sceneKey(n, "MusicVolume"));
    if (sound) sound->changeMusicVolume(holdsValue(volume) ? volume.toNumber() : GameState::getNumber("musicVolume"));
    // Endless sparkles of the scene being left would go on over the new one; from here they run
    // out.
    particleEngine_->makeEmittersFinite();
    GameState::set("badClicksScene", 0);
    if (n == 0)
        for (const char* counter : {"badClicks", "numHints", "numReveals", "totalTime"}) GameState::set(counter, 0);
    currentSceneNumber = sceneIndex(n);
    GameState::set("showNext", "false");

    const std::shared_ptr<DifferenceScene> target = sceneAt(n);
    // Past the last scene the game is won and no new scene is entered, so curScene stays what it
    // was. The awards for the whole game are tested just when "playedFromStart" is the boolean
    // true; a text "true" does not count.
    if (n >= GameState::getNumber("totalScenes") || !target) {
        if (GameState::get("playedFromStart").isBoolean() && GameState::get("playedFromStart").toBoolean())
            testAwards({"gameTime", "noReveals", "noHints", "noMistakes"});
        actionManager->performAction("showWin");
        return;
    }

    const pugi::xml_node element = SceneConfig::imageSet(int(n));
    GameState::set("currentSceneName", element.attribute("name").value());
    if (const pugi::xml_attribute before = element.attribute("onBeforeAction")) {
        actionManager->performAction(before.value());
        // A scene change inside the action showed its own scene; this one is shown after it.
        currentSceneNumber = sceneIndex(n);
        GameState::set("currentSceneName", element.attribute("name").value());
    }
    const bool withoutTransition =
        skipTransition || GameState::get("disableSceneTransitions").isText("true") || !sceneTransition_;

    // Read after onBeforeAction, because a scene change inside that action may have replaced the
    // scene on show. Stopping the transition first makes that scene visible and gives the input
    // back.
    if (const auto leaving = curScene) {
        stopSceneTransition();
        leaving->finishShowingScene();
    }
    if (n > GameState::getNumber("highestSceneReached")) GameState::set("highestSceneReached", n);
    // The score on entering the scene, under a key such as "scene3score" for n = 3.
    GameState::set(sceneKey(n, "score"), GameState::get("score"));
    GameState::saveProgress();
    GameState::set("currentScene", n);
    // Pages count from 1, so scene 0 is page 1.
    GameState::set("displayPageNumber", n + 1);

    if (element.attribute("sceneAudio")) {
        const GameValue delay = GameState::get("sceneDelayTime");
        if (holdsValue(delay))
            later(delay.toNumber(), &GameInterface::playSceneAudio);
        else
            actionManager->performAction("playSceneAudio");
    }
    // These flags belong to one scene; foundDifference() turns them on as fewer differences
    // remain.
    for (const char* flag : {"text1", "text2", "text3", "text4", "text5"}) GameState::set(flag, "false");
    raise("sceneAdvance");
    // Must come before the transition and the input setup below, since both use the target's
    // pictures.
    preloadScene(int(n));

    if (const auto leaving = curScene) leaving->setClipRect(std::nullopt);
    bool transitionPlays = false;
    // Both scenes are drawn into pictures while visible, and the player animates the pictures. The
    // real target is then hidden until sceneTransitionDone() or stopSceneTransition() shows it,
    // and input is off for the same time.
    if (const auto leaving = curScene; leaving && !withoutTransition) {
        // A change started meanwhile is cut short; both scenes show in their pictures.
        stopSceneTransition();
        leaving->setVisible(true);
        target->setVisible(true);
        sceneTransition_->setCurrentTransition(target->transition);
        auto before = sceneTransition_->drawBitmapClean(*leaving);
        auto after = sceneTransition_->drawBitmapClean(*target);
        // The handler holds the screen weakly: the screen owns the player, and a strong reference
        // from the player's handler would close a circle that never frees either.
        std::weak_ptr<GameInterface> weak = keep;
        sceneTransitionHandler_ = sceneTransition_->onComplete([weak](const Event*) {
            if (auto self = weak.lock()) self->sceneTransitionDone();
        });
        sceneTransition_->doTransition(std::move(before), std::move(after));
        userInput_->disableInput();
        transitionPlays = true;
    }
    // The scene layer holds the scene on show and nothing else.
    for (const auto& child : std::vector(sceneLayer_->children()))
        if (child != target) sceneLayer_->removeChild(child.get());
    curScene = target;

    userInput_->assignDifferenceImages(target->orgImage, target->difImage);
    const PictureRects rects = target->getInputRects();
    userInput_->receiveRects(rects.org, rects.dif);
    sceneLayer_->addChild(target);
    target->setVisible(!transitionPlays);
    showingFirstScene = false;
    // The scene's time starts here. When a transition plays, sceneTransitionDone() starts it again
    // from 0.
    target->timer.reset();
    target->timer.start();
    GameState::set("differencesNeededToAdvance", target->findCount);
    target->beginShowingScene();

    // Cleared before the "showScene" action, whose listeners may set it to true. The scene is
    // fully set up by then, so a true value just leaves out the metric below.
    GameState::set("gamersafeStopNow", false);
    GameState::set("gamersafeCheckSceneNum", n);
    core::ActionManager::doAction("showScene");
    const GameValue stop = GameState::get("gamersafeStopNow");
    if (stop.isBoolean() && stop.toBoolean()) return;
    if (StatsManager* stats = StatsManager::REFERENCE)
        stats->customMetric("ShowScene_" + NumberText::format(n), "ShowScene");
}

// Cuts a transition short and leaves the current scene visible with input on, as if it had
// finished. The completion handler is ended first, so stop() cannot lead to sceneTransitionDone().
// When nothing plays, visibility and input are not touched.
void GameInterface::stopSceneTransition() {
    if (!sceneTransition_) return;
    sceneTransitionHandler_.end();
    if (!sceneTransition_->playing()) return;
    sceneTransition_->stop();
    if (curScene) curScene->setVisible(true);
    userInput_->enableInput();
}

void GameInterface::sceneTransitionDone() {
    sceneTransitionHandler_.end();
    if (const auto scene = curScene) {
        // The clock counts from the end of the transition.
        scene->timer.reset();
        scene->timer.start();
        scene->setVisible(true);
    }
    userInput_->enableInput();
}

void GameInterface::later(double delayMs, void (GameInterface::*fn)()) {
    // A delay that is no number, or a negative one, is no delay.
    if (!(delayMs >= 0) || !std::isfinite(delayMs)) delayMs = 0;
    // The waiting call does not keep the screen alive; if the screen is gone when the time comes,
    // nothing happens.
    std::weak_ptr<GameInterface> weak = self();
    auto& loop = runtime::clock::Loop::instance();
    loop.schedule(loop.now() + delayMs, [weak, fn] {
        if (auto screen = weak.lock()) ((*screen).*fn)();
    });
}

void GameInterface::playSceneAudio() { actionManager->performAction("playSceneAudio"); }

void GameInterface::showNextScene() {
    if (!gameScenes) return;
    auto keep = self();
    // The sound belongs to the scene being left, so its key is built before the number changes,
    // for example "scene2AdvanceSound" when going from 2 to 3.
    const GameValue advanceSound = GameState::get(sceneKey(currentSceneNumber, "AdvanceSound"));
    if (holdsValue(advanceSound)) {
        if (SoundManager* sound = game_->soundManager()) sound->playSound(advanceSound.toText());
    } else {
        actionManager->performAction("nextSceneSound");
    }
    // Added as a double, because currentSceneNumber may be the largest int, where adding 1 as an
    // int would overflow.
    double next = double(currentSceneNumber) + 1;
    // A one-time detour: with the flag on and "nextSceneNumber" at 7, scene 7 follows and the flag
    // is turned off, so the change after that goes to the next number again.
    if (GameState::get("customNextSceneFlag").toBoolean()) {
        GameState::set("customNextSceneFlag", false);
        next = GameState::getNumber("nextSceneNumber");
    }
    showScene(next);
}

void GameInterface::showPreviousScene() {
    if (!gameScenes || currentSceneNumber == 0) return;
    showScene(double(currentSceneNumber) - 1);
}

void GameInterface::gotoSceneName(const std::string& name) {
    if (!gameScenes) return;
    int index = 0, found = -1;
    for (pugi::xml_node set : configData->document_element().children("imageSet")) {
        // The search does not stop at a match, so of several sets with the same name the last one
        // is shown. An unknown name changes nothing.
        if (name == set.attribute("name").value()) found = index;
        ++index;
    }
    if (found >= 0) showScene(found);
}

// Ends the current scene. An onCompleteAction takes the place of the normal step to the next
// scene, so that action has to change the scene itself if play is to go on. The text "true" in
// "skipSceneOnCompleteActionEvents" passes over such actions.
void GameInterface::advanceGame() {
    if (!gameScenes) return;
    auto keep = self();
    raise("sceneAdvanceRuzu");
    particleEngine_->makeEmittersFinite();
    // Tested before the scene changes, because showScene() sets "badClicksScene" back to 0 and
    // overwrites "currentScene".
    testAwards({"completeSceneNum", "noMistakesScene"});
    const pugi::xml_node element = curScene ? curScene->myData : SceneConfig::imageSet(currentSceneNumber);
    if (GameState::get("skipSceneOnCompleteActionEvents").isText("true"))
        showNextScene();
    else if (const pugi::xml_attribute onComplete = element.attribute("onCompleteAction"))
        actionManager->performAction(onComplete.value());
    else
        showNextScene();
}

void GameInterface::completionTimerFired() { advanceGame(); }

// ---- the rules of play ----

void GameInterface::everyFrame() {
    const double power = GameState::getNumber("hintPower");
    GameState::set("smallHint", power >= GameState::getNumber("hint1Power") ? "true" : "false");
    GameState::set("mediumHint", power >= GameState::getNumber("hint2Power") ? "true" : "false");
    GameState::set("bigHint", power >= GameState::getNumber("hint3Power") ? "true" : "false");
    // Setting "bubbleRevealed" to "true" asks for the sound once; the key is cleared after the
    // action, so the next frame does not play it again.
    if (GameState::get("bubbleRevealed").isText("true")) {
        actionManager->performAction("playBubbleSound");
        GameState::set("bubbleRevealed", "false");
    }
}

void GameInterface::addHintPoints(double amount) {
    GameState::set("hintPower", std::min(GameState::getNumber("hintPower") + amount, MAX_HINT_POWER));
}

// Returns whether the hint could be paid for, not whether one was shown. Power is taken and the
// use counted just when the scene really showed it, so a true answer can leave the power
// unchanged. A level outside 1 to 3, no scene, or too little power gives false.
bool GameInterface::showHint(int level) {
    static constexpr const char* COSTS[] = {"hint1Power", "hint2Power", "hint3Power"};
    static constexpr const char* USED[] = {"smallHintsUsed", "mediumHintsUsed", "largeHintsUsed"};
    if (level < 1 || level > 3) return false;
    const double cost = GameState::getNumber(COSTS[level - 1]);
    const auto scene = curScene;
    if (!scene || !(GameState::getNumber("hintPower") >= cost)) return false;
    if (scene->showHint(level)) {
        GameState::set("hintPower", GameState::getNumber("hintPower") - cost);
        addTo(USED[level - 1], 1);
    }
    return true;
}

// Handles one find: hint power, score, text and sound first, then what the number still missing
// unlocks. The event for an ordinary find is raised just while the scene is not complete.
void GameInterface::foundDifference(DifferenceArea& area) {
    auto keep = self();
    // The area names its own scene; the scene on show stands in when that one no longer exists.
    std::shared_ptr<DifferenceScene> scene = area.scene.lock();
    if (!scene) scene = curScene;
    addHintPoints(HINT_POWER_PER_FIND);
    const std::string points = area.myData.attribute("points").value();
    addScore(GameValue(points).toNumber());
    clickText(points, positiveTextColor);
    actionManager->performAction("foundDifferenceSound");

    // Completion depends on this being exactly 0, so foundNumber has to include the present find:
    // 5 to find and 5 found gives 0.
    const double needed = (scene ? scene->findCount - scene->foundNumber : 0);
    GameState::set("differencesNeededToAdvance", needed);
    const GameValue toggleNext = GameState::get("toggleNext");
    // With "toggleNext" at 2, "showNext" becomes "true" once two or fewer differences are missing.
    if (holdsValue(toggleNext) && toggleNext.toNumber() >= needed) {
        GameState::set("showNext", "true");
        if (currentSceneNumber == 0) GameState::set("showHelp", "true");
    }
    static constexpr const char* FLAGS[] = {"text1", "text2", "text3", "text4", "text5"};
    // The limits run from 5 left for text1 down to 1 left for text5. With 3 left, text1, text2 and
    // text3 are on.
    for (int i = 0; i < 5; ++i)
        if (needed < 6 - i) GameState::set(FLAGS[i], "true");
    if (needed == 0) {
        if (scene) awardBonusPoints(*scene);
        // The delay leaves the final texts and sparks time on screen before the scene changes.
        later(COMPLETION_DELAY_MS, &GameInterface::completionTimerFired);
    } else {
        raise("foundDifference");
    }
    // More finds than findCount would give a negative number, which neither completes the scene
    // nor should stay in the key.
    if (needed < 0) GameState::set("differencesNeededToAdvance", 0);
}

void GameInterface::addScore(double points) {
    // A points text that is no number adds nothing, so the score and the saved scores stay numbers.
    if (!std::isfinite(points)) {
        Log::write("GameInterface.addScore: " + NumberText::format(points) + " is no score; 0 is added");
        points = 0;
    }
    // Stored before the awards are tested and the event is raised, since the award test reads the
    // score from this key.
    GameState::set("score", GameState::getNumber("score") + points);
    testAwards({"score"});
    raise("updateScore");
}

// Gives points for the part of the allowed time that is left, rounded to the nearest whole number.
// With a maximum of 100, 60 allowed and 20 used, 40 are left: 100 * 40 / 60 = 66.7, so 67 points.
// Using more than the allowed time gives 0.
void GameInterface::awardBonusPoints(const DifferenceScene& scene) {
    const pugi::xml_node bonus = core::DataXML::getConfig("timeBonus");
    const double t = scene.timer.time;
    if (std::string_view(bonus.attribute("active").value()) == "true") {
        const double allowed = SceneConfig::number(bonus.attribute("time"));
        const double left = std::max(allowed - t, 0.0);
        double points = std::floor(SceneConfig::number(bonus.attribute("max")) * left / allowed + 0.5);
        // Without a positive time (or with a maximum that is no number) there is no bonus.
        if (!std::isfinite(points)) points = 0;
        showBonusText(points);
        addScore(points);
    }
    // The time counts whether or not a bonus is active, and it includes any penalties
    // badSelection() added to the timer. The sum decides the "gameTime" award at the end.
    addTo("totalTime", t);
    testAwards({"scenetime"}, t);
}

// Handles a click that hit no difference. Depending on the configuration it costs time or points,
// not both: missDecreaseTime on the timeBonus element chooses time.
void GameInterface::badSelection() {
    auto keep = self();
    addTo("badClicks", 1);
    addTo("badClicksScene", 1);
    if (!particleEffectsDisabled()) {
        const pugi::xml_node menu = interfaceMenu();
        showMissedClickEffect(SceneConfig::number(menu.attribute("sceneX")),
                              SceneConfig::number(menu.attribute("sceneY")));
    }
    const pugi::xml_attribute penalty = core::DataXML::getConfig("timeBonus").attribute("missDecreaseTime");
    if (penalty) {
        clickText("-" + std::string(penalty.value()) + " seconds", negativeTextColor);
        DifferenceEvent missed(DifferenceEvent::MISSED_CLICK);
        dispatchEvent(missed);
        // A longer scene time lowers the bonus in awardBonusPoints() and can cost a time award.
        if (curScene) curScene->timer.time += SceneConfig::number(penalty);
    } else if (GameState::getNumber("score") >= 0) {
        // The score does not fall below 0: from 3 it goes to 0, though the text still says -5. A
        // score that is already negative is left alone.
        clickText("-5", negativeTextColor);
        GameState::set("score", std::max(GameState::getNumber("score") - 5, 0.0));
    }
    addTo("missedClicks", 1);
    raise("missedClick");
    raise("updateScore");
    actionManager->performAction("missedClickSound");
}

// Tests just the award types the caller names, since each type makes sense at one moment of play.
// sceneTime matters for "scenetime" alone; the other tests read the game state. Score awards need
// at least their value, time awards at most theirs.
void GameInterface::testAwards(std::initializer_list<std::string_view> types, double sceneTime) {
    if (!configData) return;
    BadgeAwards::raiseWhere(*configData, [&](std::string_view type, pugi::xml_node award) {
        if (std::find(types.begin(), types.end(), type) == types.end()) return false;
        if (type == "score") return GameState::getNumber("score") >= BadgeAwards::valueOf(award);
        if (type == "scenetime") return sceneTime <= BadgeAwards::valueOf(award);
        if (type == "completeSceneNum")
            return GameState::getNumber("currentScene") == std::floor(BadgeAwards::valueOf(award));
        if (type == "noMistakesScene") return noneCounted("badClicksScene");
        if (type == "gameTime") return GameState::getNumber("totalTime") <= BadgeAwards::valueOf(award);
        if (type == "noReveals") return noneCounted("numReveals");
        if (type == "noHints") return noneCounted("numHints");
        if (type == "noMistakes") return noneCounted("badClicks");
        return false;
    });
}

// ---- effects ----

void GameInterface::makeEffects(DifferenceGame& game) {
    using Settings = effects::RevealHintParticleSettings;
    const pugi::xml_node menu = interfaceMenu();
    // The canvas covers the scene area as configured and keeps that size and place for the run,
    // however the scene layer is moved or scaled.
    particleEngine_ = std::make_unique<effects::ParticleEngine>(int(numberOr0(menu.attribute("sceneWidth"))),
                                                                int(numberOr0(menu.attribute("sceneHeight"))));
    auto& engine = *particleEngine_;
    engine.displayObject->setPosition(numberOr0(menu.attribute("sceneX")), numberOr0(menu.attribute("sceneY")));
    engine.particlesUseBounds = Settings::useBounds;
    engine.particlesBlur = Settings::blur;
    engine.particlesFizzle = Settings::fizzle;
    engine.particlesGravityX = Settings::gravityX;
    engine.particlesGravityY = Settings::gravityY;
    engine.maxParticles = Settings::maxParticles;
    engine.canvasBitmap()->setSmoothing(true);
    // Without an overlay layer the engine is neither driven by frames nor shown, but it still
    // exists, so the methods that make emitters can use it.
    if (game.overlayLayer) {
        engine.registerFrameEvent(*game.overlayLayer);
        game.overlayLayer->addChild(engine.displayObject);
    }
    // Each of the three styles is made once and shared by all emitters of its kind.
    revealStyle_ =
        std::make_shared<effects::ParticleStyle>(engine, Settings::diameter, Settings::minColor, Settings::maxColor);
    using Found = effects::FoundAreaParticleSettings;
    foundStyle_ = std::make_shared<effects::ParticleStyle>(engine, Found::diameter, Found::minColor, Found::maxColor);
    using Missed = effects::BadClickParticleSettings;
    missedStyle_ =
        std::make_shared<effects::ParticleStyle>(engine, Missed::diameter, Missed::minColor, Missed::maxColor);
    readTextSettings();
}

void GameInterface::readTextSettings() {
    // Read once: later changes of the keys do not reach the texts.
    const GameValue font = GameState::get("popupTextFont");
    if (holdsValue(font)) popupTextFont = font.toText();
    // Pairs each key with the member it fills, so the three colours go through the same check and
    // a bad one keeps its value.
    for (auto [key, field] :
         {std::pair{"popupTextShadowColor", &popupTextShadowColor}, std::pair{"positiveTextColor", &positiveTextColor},
          std::pair{"negativeTextColor", &negativeTextColor}}) {
        const GameValue v = GameState::get(key);
        if (!holdsValue(v)) continue;
        // "0xffffff" and decimal texts both give the colour.
        const double n = NumberText::parse(v.toText());
        if (std::isfinite(n))
            *field = uint32_t(int64_t(n)) & 0xFFFFFF;
        else
            Log::write(std::string("GameInterface: ") + key + " \"" + v.toText() +
                       "\" is no colour; it stays as it was");
    }
}

// Example: with scene layer and canvas both at (100, 50) and no scale, the point (10, 20) is (110,
// 70) in the game and (10, 20) on the canvas. With the scene layer scaled by 2 it is (120, 90) in
// the game and (20, 40) on the canvas.
runtime::geom::Point GameInterface::sceneToCanvas(double x, double y) const {
    // Through the scene layer's placement and the canvas's own, so sparks land on the patch
    // whether or not the scene layer is scaled.
    const auto& canvas = particleEngine_->displayObject;
    const runtime::geom::Point game = sceneLayer_->matrix().apply(runtime::geom::Point{x, y});
    return canvas->matrix().inverted().apply(game);
}

std::shared_ptr<effects::ParticleEmitter>
GameInterface::emitterWith(const std::shared_ptr<effects::ParticleStyle>& style) {
    auto emitter = effects::ParticleEmitter::create(*particleEngine_);
    emitter->particleStyle = style;
    return emitter;
}

// Works for any settings type with these static names. The number of particles is not among them,
// because the reveal effect is endless and the other two set their own.
template <class Settings>
void GameInterface::applyEmitterSettings(effects::ParticleEmitter& emitter) {
    emitter.spawnSpeedX = Settings::spawnSpeedX;
    emitter.spawnSpeedY = Settings::spawnSpeedY;
    emitter.spawnSpeedXRandom = Settings::spawnSpeedXRandom;
    emitter.spawnSpeedYRandom = Settings::spawnSpeedYRandom;
    emitter.spawnRate = Settings::spawnRate;
    emitter.minLife = Settings::minLife;
    emitter.maxLife = Settings::maxLife;
}

bool GameInterface::particleEffectsDisabled() {
    return GameState::get("disableParticleEffects").looseEquals(GameValue(true));
}

// Null when particle effects are turned off, so callers must test the result.
std::shared_ptr<effects::ParticleEmitter> GameInterface::showGoodEffect(int x, int y, int radiusX, int radiusY) {
    if (particleEffectsDisabled()) return nullptr;
    using Found = effects::FoundAreaParticleSettings;
    auto emitter = emitterWith(foundStyle_);
    // Centre and edge are both converted and then subtracted, so the radii follow the layer's
    // scale: at scale 2 a radius of 15 becomes 30.
    const runtime::geom::Point centre = sceneToCanvas(x, y), edge = sceneToCanvas(x + radiusX, y + radiusY);
    emitter->setSpawnArea(Found::spawnAreaType, centre.x, centre.y, edge.x - centre.x, edge.y - centre.y);
    applyEmitterSettings<Found>(*emitter);
    emitter->numParticles = Found::spawnCount;
    return emitter;
}

std::shared_ptr<effects::ParticleEmitter> GameInterface::showRevealEffect(int x, int y, int width, int height) {
    using Reveal = effects::RevealHintParticleSettings;
    auto emitter = emitterWith(revealStyle_);
    // Converts two opposite corners, so that width and height follow the scale in the same way as
    // the position.
    const runtime::geom::Point from = sceneToCanvas(x, y), to = sceneToCanvas(x + width, y + height);
    emitter->setSpawnArea(Reveal::spawnAreaType, from.x, from.y, to.x - from.x, to.y - from.y);
    applyEmitterSettings<Reveal>(*emitter);
    // The budget stays the emitter's first one: what a sparkle spends once it stops being endless.
    emitter->infinite = true;
    return emitter;
}

void GameInterface::showMissedClickEffect(double sceneX, double sceneY) {
    using Missed = effects::BadClickParticleSettings;
    auto emitter = emitterWith(missedStyle_);
    // The click was kept in game coordinates; the canvas lies at the scene area's corner.
    emitter->setSpawnArea(Missed::spawnAreaType, GameState::getNumber("popupTextX") - sceneX,
                          GameState::getNumber("popupTextY") - sceneY);
    applyEmitterSettings<Missed>(*emitter);
    emitter->numParticles = Missed::spawnCount;
}

void GameInterface::showBonusText(double bonus) {
    // No text for a bonus of 0, which is also what awardBonusPoints() passes for an unusable
    // configuration.
    if (bonus == 0) return;
    using effects::SceneTextEffect;
    floatingText("Time Bonus + " + NumberText::format(bonus), SceneTextEffect::FADE + SceneTextEffect::SLIDERIGHT, 26,
                 positiveTextColor, {0, 50}, BONUS_TEXT_MS);
}

void GameInterface::clickText(const std::string& text, uint32_t color) {
    using effects::SceneTextEffect;
    // Starts 10 to the left of and 20 above the click kept in the game state, so the text does not
    // begin under the pointer.
    floatingText(text, SceneTextEffect::FADE + SceneTextEffect::FLOAT, 20, color,
                 {GameState::getNumber("popupTextX") - 10, GameState::getNumber("popupTextY") - 20}, CLICK_TEXT_MS);
}

void GameInterface::floatingText(const std::string& text, int flags, double size, uint32_t color,
                                 runtime::geom::Point at, double durationMs) {
    // Each text gets a glow of its own in the shadow colour, read at this moment from
    // popupTextShadowColor.
    auto glow = std::make_shared<runtime::filters::GlowFilter>();
    glow->color = popupTextShadowColor;
    runtime::text::TextFormat format;
    format.font = popupTextFont;
    format.size = size;
    format.color = color;
    auto effect = std::make_shared<effects::SceneTextEffect>(
        text, flags, at.x, at.y, 400, 100, std::vector<runtime::filters::BitmapFilterPtr>{glow}, format);
    effect->duration = durationMs;
    // Added to the overlay before it runs, so that it is already on display when it starts.
    // Without a game or an overlay layer it runs without being shown.
    if (game_ && game_->overlayLayer) game_->overlayLayer->addChild(effect);
    effect->run();
}

} // namespace engine
