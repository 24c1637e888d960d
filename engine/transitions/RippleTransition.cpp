#include "engine/transitions/RippleTransition.h"

#include "engine/transitions/TransitionManager.h"
#include "runtime/core/Random.h"
#include "runtime/display/Stage.h"

#include <algorithm>

namespace engine::transitions {

int64_t RippleTransition::runDuration() const {
    return wholeMilliseconds(transitionManager()->transitionTime() * 4000);
}

void RippleTransition::started() {
    ripple_ = std::make_unique<runtime::bitmap::WaterRipple>(baseLayer(), STRENGTH, CELL_SIZE);
    // Until the first frame the layer shows the after picture under the water.
    willDraw();
    compositor_.copy(*base_, *after_, whole(), {0, 0});
}

void RippleTransition::draw(double t) {
    // Drawn from the effects' stream, so a ripple never shifts the game's choices.
    auto& effects = runtime::core::Random::stream("effects");
    if (t < 0.1) ripple_->disturb(effects.next() * width(), effects.next() * height(), 50, 1);
    if (auto* stage = transitionManager()->stage()) {
        auto p = transitionManager()->globalToLocal({stage->mouseX(), stage->mouseY()});
        ripple_->disturb(p.x, p.y, 30, 1);
    }
    // Tested at 0.75 but measured from 0.65: the water drops to 0.6 at once, then to 0 by 0.9.
    if (t > 0.75) ripple_->setDisplayFactor(std::max(1 - 4 * (t - 0.65), 0.0));
    fadeBefore(1 - cubicInterpolate(t));
}

void RippleTransition::stop() {
    if (ripple_) ripple_->stop();
    ripple_.reset();
    end();
}

} // namespace engine::transitions
