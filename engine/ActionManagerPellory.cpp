/*
 * Publishes the newest instance through a static pointer, which DifferenceArea uses to hand over
 * its found actions; each action is only written to the log.
 */
#include "engine/ActionManagerPellory.h"

#include "runtime/core/Log.h"

namespace engine {

ActionManagerPellory* ActionManagerPellory::REFERENCE = nullptr;

ActionManagerPellory::ActionManagerPellory(runtime::display::DisplayObject* main, DifferenceGame* game) {
    (void)main;
    (void)game;
    REFERENCE = this;
    runtime::core::Log::write("ActionManagerPellory: created (the action table is not built yet)");
}

ActionManagerPellory::~ActionManagerPellory() {
    // A later instance may have taken the pointer over, so an older one must not clear it.
    if (REFERENCE == this) REFERENCE = nullptr;
}

void ActionManagerPellory::performAction(const std::string& actionData) {
    runtime::core::Log::write("ActionManagerPellory.performAction: " + actionData + " (the action table is not built yet)");
}

} // namespace engine
