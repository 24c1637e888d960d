#pragma once
// The tweens of the weaker hints on a patch; not built yet.
#include "runtime/display/DisplayObject.h"

#include <memory>
#include <string>

namespace engine::effects {

class HintEffectManager {
public:
    // Starts the hint tweens of `kind` ("flicker", "shake", "swing", "glow") on the target.
    static void Hint(const std::shared_ptr<runtime::display::DisplayObject>& target, const std::string& kind = "glow");
};

} // namespace engine::effects
