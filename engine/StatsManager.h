#pragma once
// Facade over the game-analytics client; the client itself is not built yet.
#include "runtime/display/DisplayObject.h"

namespace engine {

class StatsManager {
public:
    explicit StatsManager(runtime::display::DisplayObject* gameRoot);
    static StatsManager* REFERENCE;
    void startSession();
    bool enabled() const { return enabled_; }
    static void reset() { REFERENCE = nullptr; }

private:
    bool enabled_ = false;
};

} // namespace engine
