#pragma once
// The game's action table: the handler of every action name that no other part of the module
// registers. Actions reach it on two roads: from the action registry as its default handler
// (split at ";" and with placeholders replaced there), and as direct calls of performAction
// from difference play (one whole action, texts unchanged, registered handlers not asked).
// Every call first writes its first and second arguments to the game state as `param1` and
// `param2`. The key N completes the current scene while cheats are on.
#include "engine/core/ActionInterface.h"
#include "engine/core/ActionManager.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/events/EventDispatcher.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::display {
class Stage;
}

namespace engine {

class DifferenceGame;
class GameInterface;
class SoundManager;
namespace menu {
class MenuScreenManager;
}

class ActionManagerPellory : public core::ActionInterface {
public:
    // Registers the table as the registry's default handler and follows the keys of the main
    // object's stage (none without a main object on a stage).
    ActionManagerPellory(runtime::display::DisplayObject* main, DifferenceGame* game);
    ~ActionManagerPellory() override;
    ActionManagerPellory(const ActionManagerPellory&) = delete;
    ActionManagerPellory& operator=(const ActionManagerPellory&) = delete;

    static ActionManagerPellory* REFERENCE;

    // The key that completes the scene while `cheatsOn` is "true" (N).
    static constexpr uint32_t CHEAT_KEY = 78;
    static constexpr size_t CASE_COUNT = 56;

    // Runs one whole action: "name,argument1,argument2,...".
    void performAction(const std::string& actionData) override;

    // "openURL" with the link whole, commas and all (performAction splits an action at every
    // comma): `param1` the link, `param2` the source; the music stops and `musicOn` becomes
    // "false"; the link's placeholders are replaced and only http and https addresses open.
    void openLink(const std::string& link, const std::string& source);

    // The names the table acts on, in its order.
    static std::vector<std::string_view> caseNames();

    // Tests: forget the published instance.
    static void reset() { REFERENCE = nullptr; }

private:
    // The parts of one action: [0] the name, then its arguments.
    struct Parts {
        const std::vector<std::string>& list;
        bool has(size_t i) const { return i < list.size(); }
        // The part, or the empty text when it is missing.
        const std::string& at(size_t i) const;
    };
    struct Case {
        std::string_view name;
        void (*run)(ActionManagerPellory& table, const Parts& parts);
    };
    static const std::array<Case, CASE_COUNT> CASES;

    void keyDown(uint32_t keyCode);
    // Stops the music and opens the address, its placeholders replaced.
    void openAddress(const std::string& address);
    // Plays the sound once while `soundsOn` is "true".
    void play(const std::string& name) const;
    // Full screen, or the refusal path (the notice); true when the stage went full screen.
    bool fullScreenAttempt();
    void normalDisplay();
    void showMenu(const Parts& parts);
    void hideMenu();
    void setScene(const Parts& parts);
    void startGame();
    void showWin();
    void stepGallery(int step);
    // Sets a "true"/"false" text to the other one ("true" becomes "false", anything else "true").
    static void flip(const char* key);
    // A key of the game state set to a text, or to no value when the value is missing.
    static void assign(const Parts& parts);
    runtime::display::Stage* stage() const;
    SoundManager* soundManager() const;
    // What the cases act on; an action that needs what does not exist yet fails with an error
    // that says so.
    DifferenceGame& game() const;
    GameInterface& screen() const;
    menu::MenuScreenManager& menus() const;

    runtime::display::DisplayObject* main_;
    DifferenceGame* game_;
    core::ActionCallbackPtr defaultHandler_;
    std::weak_ptr<runtime::display::Stage> keyStage_;
    runtime::events::ListenerId keyListener_ = 0;
};

} // namespace engine
