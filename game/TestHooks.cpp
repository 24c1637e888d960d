/*
 * The host runs actions and reads the game state through a table of plain function pointers. The
 * state leaves as a JSON text in C memory, which the caller gives back through the table's third
 * function.
 */
#include "game/TestHooks.h"

#include "engine/GameState.h"
#include "engine/core/ActionManager.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Guard.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

namespace game {
namespace {
// A null text runs as an empty action.
void runAction(const char* text) {
    // An error ends this action run only, as it would end any other event.
    runtime::core::guarded("action", [&] { engine::core::ActionManager::doAction(text ? text : ""); });
    runtime::clock::Loop::endOfEvent();
}
char* dumpState() {
    // Nothing may be thrown across the module's boundary.
    std::string json;
    try {
        json = TestHooks::stateJson();
    } catch (...) {
        return nullptr;
    }
    // Allocated with malloc because `freeText` releases it with std::free; the extra byte holds
    // the terminating zero. Null means either a failed dump or no memory.
    char* out = static_cast<char*>(std::malloc(json.size() + 1));
    if (out) std::memcpy(out, json.c_str(), json.size() + 1);
    return out;
}
void freeText(char* text) { std::free(text); }
const RtModuleTestHooks HOOKS = {&runAction, &dumpState, &freeText};
} // namespace

const RtModuleTestHooks* TestHooks::table() { return &HOOKS; }

std::string TestHooks::stateJson() {
    using engine::GameValue;
    // The ordered form keeps the variables in the sequence `names()` gives them.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const std::string& name : engine::GameState::names()) {
        GameValue v = engine::GameState::get(name);
        switch (v.kind()) {
        case GameValue::Kind::Absent: break;
        case GameValue::Kind::NoValue: out[name] = nullptr; break;
        case GameValue::Kind::Boolean: out[name] = v.toBoolean(); break;
        case GameValue::Kind::Number:
            // The library writes a non-finite number as null, which would look the same as a
            // variable without a value.
            if (std::isfinite(v.toNumber()))
                out[name] = v.toNumber();
            else
                out[name] = {{"number", v.toText()}};
            break;
        case GameValue::Kind::Text: out[name] = v.toText(); break;
        }
    }
    return out.dump(2);
}

} // namespace game
