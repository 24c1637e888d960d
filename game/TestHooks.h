#pragma once
// What the headless runner asks of the module: run an action text, dump the game state.
#include "runtime/module/ModuleTable.h"

#include <string>

namespace game {

class TestHooks {
public:
    static const RtModuleTestHooks* table();
    // Every game-state variable by name, keeping its kind: Booleans as true/false, numbers as
    // numbers (NaN and the infinities, which JSON lacks, as {"number": "NaN"}, "Infinity" or
    // "-Infinity"), texts as strings, no value as null; absent names are left out.
    static std::string stateJson();
};

} // namespace game
