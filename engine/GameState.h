#pragma once
// The one store of game variables of the module: declared variables with a fixed type and
// start value, and added variables that come into being when a new name is first written.
#include "engine/GameValue.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameState {
public:
    // A declared variable: no value (text) or NaN (number) when there is no start value.
    static GameValue get(std::string_view name);
    // Declared variables take the value converted to their type; other names store it as is.
    static void set(std::string_view name, const GameValue& value);
    static std::string getText(std::string_view name) { return get(name).toText(); }
    static double getNumber(std::string_view name) { return get(name).toNumber(); }
    static bool isDeclared(std::string_view name);
    // Every declared and added name, sorted.
    static std::vector<std::string> names();

    // Prepares the store when the loading screen is created: registers "setVar" and
    // "toggleVar", sets the start-up values, takes the game name from the configuration and
    // loads the saved progress.
    static void init();
    // Resets the per-game counters.
    static void setDefaults();
    static void loadPreviousGame();
    static void saveProgress();

    // For tests: the declared start values again, no added names.
    static void reset();
};

} // namespace engine
