/*
 * Copies and prints host notifications; a clone is built from constructor arguments alone, so the
 * dispatch phase of the original is not handed on.
 */
#include "gameapi/events/PLGameEvent.h"

namespace gameapi::events {

std::unique_ptr<PLGameEvent> PLGameEvent::clone() const {
    return std::make_unique<PLGameEvent>(type(), bubbles(), cancelable_);
}

std::string PLGameEvent::toString() const {
    auto flag = [](bool b) { return b ? "true" : "false"; };
    return "[PLGameEvent type=\"" + type() + "\" bubbles=" + flag(bubbles()) + " cancelable=" + flag(cancelable_) +
           " eventPhase=" + std::to_string(int(eventPhase())) + "]";
}

} // namespace gameapi::events
