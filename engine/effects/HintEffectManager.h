#pragma once
// The tweens of the weaker hints on a patch: a flicker of its opacity or a shake to the sides
// (and a swing that nothing asks for); each lasts 2 seconds.
#include "runtime/display/DisplayObject.h"
#include "runtime/tween/Easing.h"

#include <memory>
#include <string>

namespace engine::effects {

class HintEffectManager {
public:
    // Starts the hint tweens of `kind` ("flicker", "shake", "swing", "glow") on the target.
    // Any other kind, "glow" included, does nothing.
    static void Hint(const std::shared_ptr<runtime::display::DisplayObject>& target, const std::string& kind = "glow");
    // The ease of a name the hints pass: "bounce" is easeOutBounce, other names as the tween
    // package reads them.
    static runtime::tween::Ease easeNamed(const std::string& name);
};

} // namespace engine::effects
