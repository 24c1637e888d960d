#include "engine/effects/HintEffectManager.h"

#include "runtime/core/Domain.h"
#include "runtime/tween/Easing.h"
#include "runtime/tween/Tween.h"

#include <cmath>

namespace engine::effects {

using runtime::tween::Easing;
using runtime::tween::Tween;

runtime::tween::Ease HintEffectManager::easeNamed(const std::string& name) {
    // "bounce" is no name of the easing equations; the hints mean the bounce at the end.
    if (name == "bounce") return &Easing::easeOutBounce;
    return Easing::byName(name);
}

void HintEffectManager::Hint(const std::shared_ptr<runtime::display::DisplayObject>& target, const std::string& kind) {
    if (!target) return;
    // The tweens belong to the patch's code domain, whoever asked for the hint, so unloading
    // the game stops them with the patch.
    runtime::core::Domain::Scope scope(target->domain());
    auto step = [&](const char* property, double to, double seconds, double delay, const char* ease) {
        runtime::tween::TweenOptions options;
        options.delay = delay;
        options.ease = easeNamed(ease);
        Tween::to(target, seconds, {{property, to}}, std::move(options));
    };
    if (kind == "flicker") {
        step("alpha", 0.3, 1, 0, "bounce");
        step("alpha", 1, 1, 1, "bounce");
    } else if (kind == "shake") {
        // Whole pixels: the shake ends where the patch began, truncated.
        const double x0 = std::trunc(target->x());
        step("x", x0 - 2, 0.5, 0, "bounce");
        step("x", x0 + 2, 0.5, 0.5, "bounce");
        step("x", x0 - 2, 0.5, 1, "bounce");
        step("x", x0, 0.5, 1.5, "bounce");
    } else if (kind == "swing") {
        step("rotation", 15, 1, 0, "EaseInExpo");
        step("rotation", 0, 1, 1, "EaseOutExpo");
    }
}

} // namespace engine::effects
