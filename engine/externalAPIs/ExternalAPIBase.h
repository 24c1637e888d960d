#pragma once
// The base of every external interface: receives the game's events and may answer random
// numbers and translations. The base acts on nothing and answers nothing. It is an animated
// display container that nothing adds to the display.
#include "engine/externalAPIs/EventArgument.h"
#include "runtime/display/MovieClip.h"

#include <string>
#include <vector>

namespace engine::externalAPIs {

class ExternalAPIBase : public runtime::display::MovieClip {
public:
    // The game's root display object is handed in and not used by the base.
    explicit ExternalAPIBase(runtime::display::DisplayObject* gameRoot) { (void)gameRoot; }

    // One game event: its name and its arguments (the first one, "undefined" when the sender
    // gave none, then any further ones).
    virtual void doAction(const std::string& eventName, const std::vector<EventArgument>& args) {
        (void)eventName;
        (void)args;
    }
    // A number in [0, 1), or -1 for no answer.
    virtual double random() { return -1; }
    // The translation, or "" for no answer.
    virtual std::string translateText(const std::string& text) {
        (void)text;
        return "";
    }
};

} // namespace engine::externalAPIs
