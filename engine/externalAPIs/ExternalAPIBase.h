#pragma once
// The base of every external interface: receives game events, may answer random numbers and
// translations. The base answers nothing.
#include "engine/GameValue.h"
#include "runtime/display/MovieClip.h"

#include <string>
#include <vector>

namespace engine::externalAPIs {

class ExternalAPIBase : public runtime::display::MovieClip {
public:
    explicit ExternalAPIBase(runtime::display::DisplayObject* gameRoot) { (void)gameRoot; }
    virtual void doAction(const std::string& eventName, const std::vector<GameValue>& args) {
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
