#pragma once
// The game's action table; its cases are not built yet.
#include "engine/core/ActionInterface.h"
#include "runtime/display/DisplayObject.h"

#include <string>

namespace engine {

class DifferenceGame;

class ActionManagerPellory : public core::ActionInterface {
public:
    ActionManagerPellory(runtime::display::DisplayObject* main, DifferenceGame* game);
    ~ActionManagerPellory() override;
    static ActionManagerPellory* REFERENCE;

    void performAction(const std::string& actionData) override;

    static void reset() { REFERENCE = nullptr; }
};

} // namespace engine
