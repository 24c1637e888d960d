/*
 * Carries out the game's actions, each a text of comma-separated parts such as "showMenu,credits".
 * Menus, buttons or code hand the text to performAction, which copies its arguments to param1 and
 * param2 in GameState, looks the first part up in the CASES table and runs that case. Cases call
 * the game, its screen, menus and sounds, raise events for the external interfaces, and often call
 * performAction again for a further action. GameState holds the shared flags, many of them as the
 * texts "true" and "false", so the order of writing a flag and starting an action matters.
 */
#include "engine/ActionManagerPellory.h"

#include "engine/BadgeAwards.h"
#include "engine/DifferenceGame.h"
#include "engine/ExternalAPIManager.h"
#include "engine/FullScreenDisabledPopup.h"
#include "engine/GameInterface.h"
#include "engine/GameState.h"
#include "engine/SceneConfig.h"
#include "engine/SoundManager.h"
#include "engine/StatsManager.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/Utility.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"

#include <climits>
#include <cmath>
#include <stdexcept>

namespace engine {

using core::ActionManager;
using runtime::core::Log;
using Args = std::vector<std::string>;

ActionManagerPellory* ActionManagerPellory::REFERENCE = nullptr;

namespace {
// Tells a stored value from a key that is absent or explicitly set to "no value"; hideMenu must
// not pass either of those on as a transition.
bool holdsValue(const GameValue& v) { return !v.isAbsent() && !v.isNoValue(); }
// The game state's number of a key; a key without a number counts as 0.
double numberOr0(std::string_view key) {
    const double v = GameState::getNumber(key);
    return std::isnan(v) ? 0 : v;
}
} // namespace

// An index past the end answers one shared empty text, so cases can read optional arguments
// without a length check. The text is static because a reference is returned. Where "missing" and
// "empty" must differ, callers ask has() first.
const std::string& ActionManagerPellory::Parts::at(size_t i) const {
    static const std::string empty;
    return i < list.size() ? list[i] : empty;
}

// The newest instance becomes REFERENCE and the default handler of ActionManager. A null `main`,
// or one not yet on a stage, means that no key listener is added, and it is not added later
// either.
ActionManagerPellory::ActionManagerPellory(runtime::display::DisplayObject* main, DifferenceGame* game)
    : main_(main), game_(game) {
    REFERENCE = this;
    // Both this callback and the key listener capture `this`, so the destructor has to take them
    // back before the object is gone.
    defaultHandler_ = core::ActionCallback::make(1, 1, [this](const Args& a) { performAction(a[0]); });
    ActionManager::registerAction(ActionManager::DEFAULT_HANDLER, defaultHandler_);
    if (runtime::display::Stage* s = main ? main->stage() : nullptr) {
        keyStage_ = std::static_pointer_cast<runtime::display::Stage>(s->shared_from_this());
        keyListener_ = s->addEventListener(runtime::events::KeyboardEvent::KEY_DOWN, [this](runtime::events::Event& e) {
            keyDown(static_cast<runtime::events::KeyboardEvent&>(e).keyCode);
        });
    }
}

ActionManagerPellory::~ActionManagerPellory() {
    // The handler is passed along with its name to say which registration is meant, this object's
    // own.
    ActionManager::unregisterAction(ActionManager::DEFAULT_HANDLER, defaultHandler_);
    // The stage may have been destroyed first; the lock then fails and there is nothing to remove.
    if (auto s = keyStage_.lock(); s && keyListener_) s->removeEventListener(keyListener_);
    // A newer instance may have taken REFERENCE over, and its pointer must survive the end of this
    // one.
    if (REFERENCE == this) REFERENCE = nullptr;
}

// Prefers the stage of `main_` and falls back to the game's. The answer is null when neither is on
// a stage, so callers check it.
runtime::display::Stage* ActionManagerPellory::stage() const {
    if (main_ && main_->stage()) return main_->stage();
    return game_ ? game_->stage() : nullptr;
}

// For cases that cannot work without the game: it throws instead of answering null. Helpers that
// can do without it, such as soundManager() and stage(), test game_ themselves.
DifferenceGame& ActionManagerPellory::game() const {
    if (!game_) throw std::logic_error("ActionManager: this action needs the game object, and there is none");
    return *game_;
}

// game() is asked first, so a missing game and a game whose screen is not built yet give different
// errors. After that check game_ can be dereferenced directly.
GameInterface& ActionManagerPellory::screen() const {
    if (!game().gameInterface)
        throw std::logic_error("ActionManager: this action needs the game screen, which is not built yet");
    return *game_->gameInterface;
}

menu::MenuScreenManager& ActionManagerPellory::menus() const {
    if (!game().menuScreenManager)
        throw std::logic_error("ActionManager: this action needs the game's menus, which are not built yet");
    return *game_->menuScreenManager;
}

// "setVar,a,5" stores the text "5" under "a", "setVar,a" stores "no value" there, and "setVar"
// alone changes nothing.
void ActionManagerPellory::assign(const Parts& parts) {
    if (parts.has(1)) GameState::set(parts.at(1), parts.has(2) ? GameValue(parts.at(2)) : GameValue::none());
}

SoundManager* ActionManagerPellory::soundManager() const { return game_ ? game_->soundManager() : nullptr; }

void ActionManagerPellory::keyDown(uint32_t keyCode) {
    if (keyCode == CHEAT_KEY && GameState::get("cheatsOn").isText("true")) performAction("advanceGame");
}

// Does nothing unless soundsOn is exactly the text "true", and nothing without a sound manager, so
// cases can call it unconditionally.
void ActionManagerPellory::play(const std::string& name) const {
    if (!GameState::get("soundsOn").isText("true")) return;
    if (SoundManager* sound = soundManager()) sound->playSound(name);
}

// Whatever is not the text "true", an unset key included, becomes "true"; only "true" becomes
// "false".
void ActionManagerPellory::flip(const char* key) {
    GameState::set(key, GameState::get(key).isText("true") ? "false" : "true");
}

std::vector<std::string_view> ActionManagerPellory::caseNames() {
    std::vector<std::string_view> names;
    for (const Case& c : CASES) names.push_back(c.name);
    return names;
}

// An unknown name is no error: it is logged, param1 and param2 are still overwritten, and nothing
// runs. Actions nest, and each inner call replaces both parameters, so after "showCredits" param1
// holds "credits" from the inner "showMenu,credits". A case should read its own `parts`, not the
// parameters.
void ActionManagerPellory::performAction(const std::string& actionData) {
    Log::write("ActionManager:" + actionData);
    // Every comma splits, so an argument cannot contain one. "setScene,3,showTransition" gives the
    // parts "setScene", "3" and "showTransition".
    const Args list = core::Utility::split(actionData, ',');
    const Parts parts{list};
    GameState::set("param1", parts.has(1) ? GameValue(parts.at(1)) : GameValue::none());
    GameState::set("param2", parts.has(2) ? GameValue(parts.at(2)) : GameValue::none());
    for (const Case& c : CASES)
        if (c.name == parts.at(0)) {
            c.run(*this, parts);
            return;
        }
}

// Music is stopped and musicOn cleared before the address is opened, and this happens even when
// there is no external interface to open it. Nothing here turns the music on again.
void ActionManagerPellory::openAddress(const std::string& address) {
    if (SoundManager* sound = soundManager()) sound->stopMusic();
    GameState::set("musicOn", "false");
    const std::string link = core::Utility::replaceText(address);
    if (ExternalAPIManager* api = ExternalAPIManager::REFERENCE)
        api->openURL(link);
    else
        Log::write("ActionManager: no external interfaces to open " + link);
}

// Does by hand what performAction would do for an "openURL" action: the log line and the two
// parameters. As the link is never split, commas in it are kept.
void ActionManagerPellory::openLink(const std::string& link, const std::string& source) {
    Log::write("ActionManager:openURL," + link + "," + source);
    GameState::set("param1", link);
    GameState::set("param2", source);
    openAddress(link);
}

// Answers whether the switch worked. A missing stage is thrown as the same StageAccessError that a
// refusal by the stage gives, so both end in the one handler below; other errors pass to the
// caller.
bool ActionManagerPellory::fullScreenAttempt() {
    try {
        runtime::display::Stage* s = stage();
        if (!s) throw runtime::display::StageAccessError("full screen: the game is not on a stage");
        s->setDisplayState(runtime::display::StageDisplayState::FULL_SCREEN);
        // Reached only when the stage did not throw, so the flag is never "true" after a refused
        // switch.
        GameState::set("fullScreenMode", "true");
        return true;
    } catch (const runtime::display::StageAccessError& e) {
        Log::write(std::string("ActionManager: ") + e.what());
        GameState::set("fullScreenMode", "false");
        GameState::set("fullScreenDisabled", "true");
        // The popup goes on the game's overlay layer, so without a game this call throws
        // logic_error out of the handler.
        performAction("showFullscreenDisabled");
        return false;
    }
}

void ActionManagerPellory::normalDisplay() {
    GameState::set("fullScreenMode", "false");
    if (runtime::display::Stage* s = stage()) s->setDisplayState(runtime::display::StageDisplayState::NORMAL);
}

// The reverse of showMenu. The bitmap is snapped before the menu is hidden and changeState comes
// after, so keep that order. The scene and hint timers stopped by "showOptionsFromGame" are
// started again here.
void ActionManagerPellory::hideMenu() {
    const GameValue hideTransition = GameState::get("defaultHideTransition");
    // The default transition for hiding is handed over only when one is configured; otherwise
    // transitionToUse and useCustomTransition stay as they were.
    if (holdsValue(hideTransition)) {
        GameState::set("transitionToUse", hideTransition);
        GameState::set("useCustomTransition", true);
    }
    GameState::set("currentMenuScreen", "none");
    game().snapExistingBitmap();
    if (const auto scene = screen().curScene) scene->timer.start();
    screen().hintTimer->start();
    menus().hide();
    game().changeState();
    ActionManager::doAction("gamersafeCheckMenu");
}

void ActionManagerPellory::showMenu(const Parts& parts) {
    game().snapExistingBitmap();
    const std::string name = core::Utility::replaceText(parts.at(1));
    // Asking for the menu already shown ends here, with previousMenu and the rendered menu
    // untouched.
    if (GameState::get("currentMenuScreen").isText(name)) return;
    // Going back to the previous menu does not overwrite it. From "root", showing "credits" makes
    // previousMenu "root"; showing "root" again finds that name there already and leaves it.
    if (!GameState::get("previousMenu").isText(name))
        GameState::set("previousMenu", GameState::get("currentMenuScreen"));
    GameState::set("currentMenuScreen", name);
    menus().renderMenu(name, parts.at(2) == "skipMenuTransition");
    game().changeState();
    ActionManager::doAction("gamersafeCheckMenu");
}

void ActionManagerPellory::setScene(const Parts& parts) {
    // Compares the argument as written, before calculateValue, so only a literal "0" counts as
    // playing from the start.
    GameState::set("playedFromStart", parts.at(1) == "0");
    // Must be set before the branch below: startGame builds its score key from currentScene, and
    // showScene is given its number.
    GameState::set("currentScene", core::Utility::calculateValue(parts.at(1)));
    if (!GameState::get("gameRunning").toBoolean())
        performAction("startGame");
    else
        screen().showScene(GameState::getNumber("currentScene"), parts.at(2) != "showTransition");
    ExternalAPIManager::raise("setScene");
}

void ActionManagerPellory::startGame() {
    ExternalAPIManager::raise("newGameStarted", "null");
    // With currentScene 3 the key is "scene3score". A scene without a saved number gives NaN,
    // which becomes a score of 0. The score is in place before the game starts.
    const double saved = GameState::getNumber("scene" + GameState::getText("currentScene") + "score");
    GameState::set("score", std::isnan(saved) ? 0 : saved);
    game().startGame();
    if (StatsManager* stats = StatsManager::REFERENCE) stats->startGame();
    play("startGame");
    ActionManager::doAction("gamersafeCheckMenu");
}

// Shared by "cheatWin", "gotoWin" and "showWin". The running flag and scene number are reset
// before the events are raised, so listeners that read them see a finished game.
void ActionManagerPellory::showWin() {
    performAction("winSound");
    GameState::set("gameRunning", false);
    GameState::set("currentScene", 0);
    ExternalAPIManager::raise("autoSubmitScore", "showWin");
    ExternalAPIManager::raise("naturalWin", "showWin");
    // Set before saveProgress, so that the unlock is already in the state when it is saved.
    GameState::set("hardModeUnlocked", "true");
    GameState::saveProgress();
    // Decided before the "won" menu is rendered, which can then depend on it.
    GameState::set("showHardWinScreen", GameState::get("difficultyMode").isText("hard"));
    performAction("showMenu,won");
    // The win badges: every "naturalWin", and "noMistakes" and "noHints" by the counts of this game.
    BadgeAwards::raiseWhere(*game().gameData, [](std::string_view type, pugi::xml_node) {
        if (type == "naturalWin") return true;
        // A count without a number is NaN, and NaN == 0 is false, so this badge needs a count that
        // was really set to 0. The same holds for the three hint counts.
        if (type == "noMistakes") return GameState::getNumber("missedClicks") == 0;
        if (type == "noHints")
            return GameState::getNumber("smallHintsUsed") == 0 && GameState::getNumber("mediumHintsUsed") == 0 &&
                   GameState::getNumber("largeHintsUsed") == 0;
        return false;
    });
}

// Moves the gallery by `step` and wraps at both ends: with 5 images, 4 + 1 gives 5 and becomes 0,
// while 0 - 1 gives -1 and becomes 4.
void ActionManagerPellory::stepGallery(int step) {
    const auto images = core::AssetLibrary::getDataArray("images");
    const double count = images ? double(images->size()) : 0;
    double scene = numberOr0("galleryScene") + step;
    if (scene >= count) scene = 0;
    if (scene < 0) scene = count - 1;
    GameState::set("galleryScene", scene);
}

// The cases, in the order of the table; each case's steps in their order.
const std::array<ActionManagerPellory::Case, ActionManagerPellory::CASE_COUNT> ActionManagerPellory::CASES = {{
    {"externalAPICall",
     [](ActionManagerPellory&, const Parts& p) {
         // Given directly, a missing argument is the empty text.
         std::vector<std::string> call(p.list.begin() + 1, p.list.end());
         while (call.size() < 2) call.emplace_back();
         // The first two arguments are passed on their own and the rest as a list:
         // "externalAPICall,a,b,c,d" raises "a" with "b" and the list c, d.
         ExternalAPIManager::raise(call[0], call[1], std::vector<ExternalAPIManager::EventArgument>(call.begin() + 2, call.end()));
     }},
    {"hideMenu", [](ActionManagerPellory& t, const Parts&) { t.hideMenu(); }},
    {"showMenu", [](ActionManagerPellory& t, const Parts& p) { t.showMenu(p); }},
    {"advanceGame", [](ActionManagerPellory& t, const Parts&) { t.screen().advanceGame(); }},
    {"setTranslation",
     [](ActionManagerPellory& t, const Parts&) {
         t.menus().update();
         t.screen().update();
     }},
    {"setVar", [](ActionManagerPellory&, const Parts& p) { assign(p); }},
    {"setVariable", [](ActionManagerPellory&, const Parts& p) { assign(p); }},
    {"openURL", [](ActionManagerPellory& t, const Parts& p) { t.openAddress(p.at(1)); }},
    {"submitScore", [](ActionManagerPellory&, const Parts&) { ExternalAPIManager::raise("submitScore", "buttonTrigger"); }},
    {"openFriends", [](ActionManagerPellory&, const Parts&) { ExternalAPIManager::raise("openFriends", "openFriends"); }},
    {"viewScores", [](ActionManagerPellory&, const Parts&) { ExternalAPIManager::raise("viewScores", "buttonTrigger"); }},
    {"showCredits", [](ActionManagerPellory& t, const Parts&) { t.performAction("showMenu,credits"); }},
    {"showMainMenu", [](ActionManagerPellory& t, const Parts&) { t.performAction("showMenu,root"); }},
    {"showOptions", [](ActionManagerPellory& t, const Parts&) { t.performAction("showMenu,optionsFromGame"); }},
    {"showOptionsFromGame",
     [](ActionManagerPellory& t, const Parts&) {
         // Both timers stand still while the options are open. There may be no current scene, but
         // the hint timer is used unchecked.
         if (const auto scene = t.screen().curScene) scene->timer.stop();
         t.screen().hintTimer->stop();
         t.performAction("showMenu,optionsFromGame");
     }},
    {"quitAndSubmit",
     [](ActionManagerPellory& t, const Parts&) {
         t.performAction("winSound");
         // Raised while currentScene still holds the scene that was quit; showWin resets it first.
         // Unlike showWin, this path unlocks nothing, saves no progress and raises no badges.
         ExternalAPIManager::raise("autoSubmitScore", "quitAndSubmit");
         GameState::set("currentScene", 0);
         t.performAction("showMenu,won");
         GameState::set("gameRunning", false);
         GameState::set("showHardWinScreen", false);
     }},
    {"playFullScreen",
     [](ActionManagerPellory& t, const Parts&) {
         // Only a refusal of the switch takes the refusal path (inside the attempt); an error
         // of the game start passes on like any other.
         t.performAction("setFullScreen");
         // Runs whether or not full screen was granted, since the result of the attempt is not
         // looked at.
         t.performAction("startGame");
     }},
    {"setNextScene",
     [](ActionManagerPellory&, const Parts& p) {
         GameState::set("customNextSceneFlag", true);
         GameState::set("nextSceneNumber", GameValue(p.at(1)).toNumber());
     }},
    {"setScene", [](ActionManagerPellory& t, const Parts& p) { t.setScene(p); }},
    {"advanceGallery", [](ActionManagerPellory& t, const Parts&) { t.stepGallery(1); }},
    {"retreatGallery", [](ActionManagerPellory& t, const Parts&) { t.stepGallery(-1); }},
    {"exitFullScreen", [](ActionManagerPellory& t, const Parts&) { t.normalDisplay(); }},
    {"goFullscreen", [](ActionManagerPellory& t, const Parts&) { t.fullScreenAttempt(); }},
    {"fullScreenSelector",
     [](ActionManagerPellory& t, const Parts&) {
         // Here a refusal does stop the sequence: the scene selection is shown only in full
         // screen.
         if (t.fullScreenAttempt()) t.performAction("showMenu,sceneSelect");
     }},
    {"startGame", [](ActionManagerPellory& t, const Parts&) { t.startGame(); }},
    {"startGameEasy",
     [](ActionManagerPellory& t, const Parts&) {
         // The level is stored before the start, so that the starting game can already read it;
         // the medium and hard cases do the same.
         GameState::set("difficultyLevel", 0);
         t.performAction("startGame");
     }},
    {"startGameMedium",
     [](ActionManagerPellory& t, const Parts&) {
         GameState::set("difficultyLevel", 1);
         t.performAction("startGame");
     }},
    {"startGameHard",
     [](ActionManagerPellory& t, const Parts&) {
         GameState::set("difficultyLevel", 2);
         t.performAction("startGame");
     }},
    {"gotoSceneName",
     [](ActionManagerPellory& t, const Parts& p) {
         t.performAction("nextSceneSound");
         t.screen().gotoSceneName(p.at(1));
     }},
    {"cheatWin", [](ActionManagerPellory& t, const Parts&) { t.showWin(); }},
    {"gotoWin", [](ActionManagerPellory& t, const Parts&) { t.showWin(); }},
    {"showWin", [](ActionManagerPellory& t, const Parts&) { t.showWin(); }},
    {"setFullScreen", [](ActionManagerPellory& t, const Parts&) { t.fullScreenAttempt(); }},
    {"toggleFullScreen",
     [](ActionManagerPellory& t, const Parts&) {
         if (GameState::get("fullScreenMode").isText("true"))
             t.normalDisplay();
         else
             t.fullScreenAttempt();
     }},
    {"showFullscreenDisabled",
     [](ActionManagerPellory& t, const Parts&) { t.game().overlayLayer->addChild(std::make_shared<FullScreenDisabledPopup>()); }},
    {"showNextScene", [](ActionManagerPellory& t, const Parts&) { t.screen().showNextScene(); }},
    {"showPreviousScene", [](ActionManagerPellory& t, const Parts&) { t.screen().showPreviousScene(); }},
    {"showHint1", [](ActionManagerPellory& t, const Parts&) { t.screen().showHint(1); }},
    {"showHint2",
     [](ActionManagerPellory& t, const Parts&) {
         // showHint answers whether the hint was given; the sound is left out when it was not.
         if (t.screen().showHint(2)) t.play("hintShake");
     }},
    {"showHint3",
     [](ActionManagerPellory& t, const Parts&) {
         if (t.screen().showHint(3)) t.play("hintReveal");
     }},
    {"toggleMusic",
     [](ActionManagerPellory& t, const Parts&) {
         SoundManager* sound = t.soundManager();
         if (GameState::get("musicOn").isText("true")) {
             // The flag changes even without a sound manager, so the setting is kept when there is
             // nothing to play or stop.
             GameState::set("musicOn", "false");
             if (sound) sound->stopMusic();
         } else {
             GameState::set("musicOn", "true");
             if (sound) sound->playMusic();
         }
     }},
    {"toggleSounds",
     [](ActionManagerPellory& t, const Parts&) {
         if (GameState::get("soundsOn").isText("true")) {
             GameState::set("soundsOn", "false");
             if (SoundManager* sound = t.soundManager()) sound->stopSounds();
         } else {
             // Nothing is played here; play() reads the flag at the next sound.
             GameState::set("soundsOn", "true");
         }
     }},
    {"foundDifferenceSound", [](ActionManagerPellory& t, const Parts&) { t.play("foundObject"); }},
    {"missedClickSound", [](ActionManagerPellory& t, const Parts&) { t.play("missedClick"); }},
    {"nextSceneSound", [](ActionManagerPellory& t, const Parts&) { t.play("sceneAdvance"); }},
    {"winSound", [](ActionManagerPellory& t, const Parts&) { t.play("gameWin"); }},
    {"playBubbleSound", [](ActionManagerPellory& t, const Parts&) { t.play("bubble"); }},
    {"buttonClickSound", [](ActionManagerPellory& t, const Parts&) { t.play("buttonClick"); }},
    {"playMenuAudio",
     [](ActionManagerPellory& t, const Parts& p) {
         if (p.has(1)) t.play(p.at(1));
     }},
    {"playSceneAudio",
     [](ActionManagerPellory& t, const Parts&) {
         const double scene = GameState::getNumber("currentScene");
         // NaN fails the first comparison, and the bound keeps the conversion to int defined.
         // Otherwise the node is empty, and pugixml answers an empty text for its attribute, not
         // null.
         const pugi::xml_node element = scene >= 0 && scene < INT_MAX ? SceneConfig::imageSet(int(scene)) : pugi::xml_node();
         t.play(element.attribute("sceneAudio").value());
     }},
    {"playSound", [](ActionManagerPellory& t, const Parts& p) { t.play(p.at(1)); }},
    {"playHintSound", [](ActionManagerPellory&, const Parts&) {}},
    {"mouseOverSound", [](ActionManagerPellory& t, const Parts&) { t.play("mouseOver"); }},
    {"checkMusic",
     [](ActionManagerPellory& t, const Parts&) {
         if (SoundManager* sound = t.soundManager()) sound->checkMusic();
     }},
    {"toggleCheats", [](ActionManagerPellory&, const Parts&) { flip("cheatsOn"); }},
    {"toggleHints", [](ActionManagerPellory&, const Parts&) { flip("hintsOn"); }},
}};

} // namespace engine
