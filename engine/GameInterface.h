#pragma once
// The game screen: the scene area with the two pictures of the current scene, the in-game bar
// behind them, the play input layer over them and the scene transitions. It runs the scene
// flow (the scene list, the start of a game, showing a scene, the scene moves, completion and
// the win) and the rules of play (finds, misses, score, hint power and hints, the time bonus
// and badges).
//
// Scene changes may nest: the scene's onBeforeAction, the "showScene" hook and the timers of
// play run arbitrary actions, which may change the scene again. A change then goes on with its
// own remaining steps and reads the scene on show afresh wherever it acts on it, so its own
// scene ends up shown and the scene layer holds that scene alone.
#include "engine/DifferenceScene.h"
#include "engine/core/DataArray.h"
#include "engine/effects/ParticleEmitter.h"
#include "engine/effects/ParticleEngine.h"
#include "engine/menu/MenuScreenManager.h"
#include "engine/transitions/TransitionManager.h"
#include "runtime/clock/Timer.h"
#include "runtime/display/Sprite.h"

#include <memory>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class ActionManagerPellory;
class DifferenceArea;
class DifferenceGame;
class DifferenceSceneUserInput;

class GameInterface : public runtime::display::Sprite {
public:
    // Builds the layers, the hint timer, the scene transition player (when scene transitions
    // are on), the particle canvas on the game object's overlay layer and the per-frame check
    // of the hint levels; sizes the scene area and follows stage resizes.
    GameInterface(DifferenceGame& game, const pugi::xml_document& configuration);
    ~GameInterface() override;

    static GameInterface* REFERENCE;

    // The scene area in game coordinates, and its size (1 by 1 until sized).
    static inline runtime::geom::Rect interfaceRectangle{};
    static inline int sceneWidth = 1;
    static inline int sceneHeight = 1;

    // Hint power never grows beyond this.
    static constexpr double MAX_HINT_POWER = 2000;
    // Hint power gained every second of the hint timer, and with every find.
    static constexpr double HINT_POWER_PER_TICK = 35;
    static constexpr double HINT_POWER_PER_FIND = 150;
    // Milliseconds from the last needed find to the completion of the scene.
    static constexpr double COMPLETION_DELAY_MS = 1000;
    // How long the floating texts of a click and of the time bonus move, in milliseconds.
    static constexpr double CLICK_TEXT_MS = 3000;
    static constexpr double BONUS_TEXT_MS = 2800;
    // Scene changes started inside other scene changes are followed this deep, then refused.
    static constexpr int MAX_NESTED_SCENE_CHANGES = 16;

    const pugi::xml_document* configData = nullptr;
    ActionManagerPellory* actionManager = nullptr;
    // The look of the floating texts, read from the game state when the game screen is built.
    std::string popupTextFont = "Maiandra GD";
    uint32_t popupTextShadowColor = 0x000000;
    uint32_t positiveTextColor = 0xFFFFFF;
    uint32_t negativeTextColor = 0xFF3600;

    // The scene number the game screen is at; past the last scene once the game is won.
    int currentSceneNumber = 0;
    // The scene on show; null before the first game.
    std::shared_ptr<DifferenceScene> curScene;
    // The scene list of the running game (the data array "scenes"), index = scene number; an
    // entry is null for a scene whose picture could not be made. Null before the first game.
    core::DataArrayPtr gameScenes;
    // The data arrays "images" and "differences", fetched at every game start.
    core::DataArrayPtr imageArray, differenceArray;
    bool showingFirstScene = false;
    // Hint power growth: every second, from the first game start on.
    const std::shared_ptr<runtime::clock::Timer> hintTimer;

    // Creates the manager of the in-game bar in the interface layer.
    void ini();
    // Starts a game at the game state's currentScene.
    void startNewGame();
    // Shows scene n, or wins when n is at or past the last scene. Numbers below 0 and numbers
    // that are not whole do nothing, as does every scene move before the first game.
    void showScene(double n, bool skipTransition = false);
    void showNextScene();
    void showPreviousScene();
    // The scene of the last imageSet element with that name; nothing when none has it.
    void gotoSceneName(const std::string& name);
    // Completes the current scene.
    void advanceGame();
    // The in-game bar builds its texts again.
    void update();

    // A hint of level 1, 2 or 3: true when the hint power covered its cost, whether or not a
    // patch took the hint.
    bool showHint(int level);
    // A found difference, after both pictures marked it found.
    virtual void foundDifference(DifferenceArea& area);
    void addScore(double points);
    // A click that found no difference.
    virtual void badSelection();
    // The found burst around (x, y) with the radii; null when particle effects are off.
    virtual std::shared_ptr<effects::ParticleEmitter> showGoodEffect(int x, int y, int radiusX, int radiusY);
    // The endless sparkle around the rectangle, in scene coordinates (also when particle
    // effects are switched off).
    virtual std::shared_ptr<effects::ParticleEmitter> showRevealEffect(int x, int y, int width, int height);
    // The burst at the last click, for a scene area at (sceneX, sceneY).
    void showMissedClickEffect(double sceneX, double sceneY);
    // The floating text of a paid time bonus; nothing for 0.
    void showBonusText(double bonus);

    // Scene n of the running game; null when there is none.
    std::shared_ptr<DifferenceScene> sceneAt(double n) const;

    const std::shared_ptr<runtime::display::Sprite>& interfaceLayer() const { return interfaceLayer_; }
    const std::shared_ptr<runtime::display::Sprite>& sceneLayer() const { return sceneLayer_; }
    const std::shared_ptr<DifferenceSceneUserInput>& userInput() const { return userInput_; }
    const std::shared_ptr<runtime::display::Sprite>& transitionLayer() const { return transitionLayer_; }
    // The manager of the in-game bar; null until ini().
    const std::shared_ptr<menu::MenuScreenManager>& hudMenuManager() const { return hudMenuManager_; }
    // Null when scene transitions were off when the game screen was built.
    const std::shared_ptr<transitions::TransitionManager>& sceneTransition() const { return sceneTransition_; }
    const std::unique_ptr<effects::ParticleEngine>& particleEngine() const { return particleEngine_; }

    // Tests: the scene area back to its start values, nothing published.
    static void reset();

protected:
    // For stand-ins of the game screen in tests: the object alone, without layers, timers,
    // players or per-frame work, and not published.
    GameInterface();

    // Whether `disableParticleEffects` loosely equals true (true, 1 and "1"; not "true").
    static bool particleEffectsDisabled();

private:
    std::shared_ptr<GameInterface> self();
    void makeEffects(DifferenceGame& game);
    void readTextSettings();
    // A point of the scene layer in canvas pixels.
    runtime::geom::Point sceneToCanvas(double x, double y) const;
    std::shared_ptr<effects::ParticleEmitter> emitterWith(const std::shared_ptr<effects::ParticleStyle>& style);
    template <class Settings>
    static void applyEmitterSettings(effects::ParticleEmitter& emitter);
    void sizeGame();
    void preloadScenes();
    // Empties the scene list, disposing every scene in it.
    void dropScenes();
    void preloadScene(int n);
    void everyFrame();
    void addHintPoints(double amount);
    void awardBonusPoints(const DifferenceScene& scene);
    // A floating text at the last click: points in the positive colour, penalties in the negative.
    void clickText(const std::string& text, uint32_t color);
    void floatingText(const std::string& text, int flags, double size, uint32_t color, runtime::geom::Point at,
                      double durationMs);
    // Runs `fn` after `delayMs`, unless the game screen is gone by then.
    void later(double delayMs, void (GameInterface::*fn)());
    void playSceneAudio();
    void completionTimerFired();
    // Ends a scene transition that still plays without completing it; its scene shows and
    // takes input again.
    void stopSceneTransition();
    void sceneTransitionDone();
    // Raises "awardBadge" for every award whose type is in `types` and whose test holds;
    // "scenetime" awards compare with `sceneTime`, the clock of the scene just completed.
    void testAwards(std::initializer_list<std::string_view> types, double sceneTime = 0);
    // The menu "interface" behind the layout prefix, which holds the scene area's numbers.
    static pugi::xml_node interfaceMenu();

    DifferenceGame* game_ = nullptr;
    std::shared_ptr<runtime::display::Sprite> interfaceLayer_, sceneLayer_, transitionLayer_;
    std::shared_ptr<DifferenceSceneUserInput> userInput_;
    std::shared_ptr<menu::MenuScreenManager> hudMenuManager_;
    std::shared_ptr<transitions::TransitionManager> sceneTransition_;
    runtime::core::Registration sceneTransitionHandler_;
    std::unique_ptr<effects::ParticleEngine> particleEngine_;
    std::shared_ptr<effects::ParticleStyle> revealStyle_, foundStyle_, missedStyle_;
    std::weak_ptr<runtime::display::Stage> stage_;
    runtime::events::ListenerId resizeListener_ = 0;
    int sceneChangeDepth_ = 0;
    // What was logged about the pictures, so that it is said once.
    std::set<size_t> reportedMissingPictures_;
    bool reportedSceneCount_ = false;
};

} // namespace engine
